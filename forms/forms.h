#pragma once
// The window run time, whole.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/printer.h"
#include "forms/richtext.h"
#include "forms/runtime.h"

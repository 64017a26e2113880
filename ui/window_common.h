#pragma once
// The behaviours every window repeats, each written once. Each behaviour has its own header;
// this one gathers them.
#include "ui/pick_list.h"
#include "ui/shared_window.h"
#include "ui/entry_boxes.h"
#include "ui/time_box.h"
#include "ui/calendar_frame.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/input_boxes.h"
#include "ui/sorted_list_sort.h"

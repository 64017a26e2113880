#pragma once
// The store's tests use the shared data-root fixture.
#include "tests/unit/support/temp_root.h"

/*
 * Tests whether refillList can overwrite existing items: 5 items accept count 5, not 4.
 */
#include "ui/list_fill.h"

namespace ui {

bool refillableInPlace(const forms::ListBox& list, int count) {
  const int n = list.listCount();
  return !list.sorted && !list.multiSelect && list.listIndex() == -1 && list.newIndex() == n - 1 &&
         count >= n;
}

}  // namespace ui

#pragma once
// Refilling a hidden list box that carries one item per row of a register (the record numbers
// behind the rows, in their order). A register of 30,000 rows refreshed at each activation would
// otherwise free and allocate every item's text each time.
#include <cstdint>
#include <string>

#include "forms/controls.h"

namespace ui {

// Whether the items of `list` can be rewritten in place to end as `count` new items: a plain list
// (not sorted, no multiple selection) with nothing selected, whose last item came last and which
// does not shrink. Otherwise it has to be emptied first.
bool refillableInPlace(const forms::ListBox& list, int count);

// Leaves `list` as clear() then, for i in 0..count-1, addItem(text(i)) and setItemData(newIndex(),
// data(i)) would: the same items, nothing selected, the last item the newest, the first on top.
// The items already there are rewritten in place when they can be. `text(i)` returns a text that
// stays valid until the next call.
template <class Text, class Data>
void refillList(forms::ListBox& list, int count, Text text, Data data) {
  int i = 0;
  if (refillableInPlace(list, count)) {
    for (const int kept = list.listCount(); i < kept; ++i) {
      list.setList(i, text(i));
      list.setItemData(i, static_cast<std::int32_t>(data(i)));
    }
    list.topIndex = 0;
  } else {
    list.clear();
  }
  for (; i < count; ++i) {
    list.addItem(text(i));
    list.setItemData(list.newIndex(), static_cast<std::int32_t>(data(i)));
  }
}

}  // namespace ui

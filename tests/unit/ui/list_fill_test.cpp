// Refilling a hidden list ends exactly as emptying it and adding the items one by one would,
// whatever the list held before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/list_fill.h"

namespace {

struct ListForm : forms::Form {
  static constexpr const char* FormName = "UiListFill";
  ListForm() : Form(FormName), filled(add<forms::ListBox>("List0")), reference(add<forms::ListBox>("List1")) {}
  forms::ListBox& filled;
  forms::ListBox& reference;
};

// What a test can observe of a list, copied out so that two lists compare field by field; each
// item's text, data and selection are joined in one string, so a mismatch prints whole.
struct Shape {
  std::vector<std::string> items;  // "text|data|selected"
  int listIndex, newIndex, topIndex;
};

Shape shapeOf(const forms::ListBox& l) {
  Shape s{{}, l.listIndex(), l.newIndex(), l.topIndex};
  for (const auto& it : l.items())
    s.items.push_back(it.text + "|" + std::to_string(it.itemData) + "|" + (it.selected ? "1" : "0"));
  return s;
}

// Item 2 gives "FR 1002" and ten blanks. The blanks must survive the refill, as the texts are
// compared untrimmed.
std::string itemText(int i) { return "FR " + std::to_string(1000 + i) + std::string(10, ' '); }

TEST(ListRefill, EndsAsEmptyingAndAddingWouldWhateverTheListHeld) {
  struct Case {
    const char* what;
    std::function<void(forms::ListBox&)> before;
    int count;
  };
  // Returns a step that adds n items with data from 90 up. The refill gives 1, 8, 15, ..., at most
  // 29 for five items, so data left over from before cannot pass for new.
  auto addMany = [](int n) {
    return [n](forms::ListBox& l) {
      for (int i = 0; i < n; ++i) {
        l.addItem("old " + std::to_string(i));
        // Set through newIndex, not i, because a sorted list may place the item elsewhere than at
        // the end.
        l.setItemData(l.newIndex(), 90 + i);
      }
    };
  };
  const Case cases[] = {
      {"empty list", [](forms::ListBox&) {}, 3},
      {"same count, other texts", addMany(3), 3},
      {"grows", addMany(2), 5},
      {"shrinks", addMany(5), 2},
      {"emptied", addMany(4), 0},
      {"an item selected", [&](forms::ListBox& l) { addMany(3)(l); l.setListIndex(1); }, 3},
      {"scrolled", [&](forms::ListBox& l) { addMany(3)(l); l.topIndex = 2; }, 3},
      {"last item added in the middle", [&](forms::ListBox& l) { addMany(3)(l); l.addItem("x", 1); }, 4},
      {"sorted list", [&](forms::ListBox& l) { l.sorted = true; addMany(3)(l); }, 3},
      {"multiple selection",
       [&](forms::ListBox& l) { l.multiSelect = true; addMany(3)(l); l.setSelected(2, true); }, 3},
  };
  for (const Case& c : cases) {
    ListForm f;
    // Both lists get the same past, so that settings such as sorted and multiSelect also apply to
    // the reference.
    for (forms::ListBox* l : {&f.filled, &f.reference}) c.before(*l);
    ui::refillList(f.filled, c.count, itemText, [](int i) { return 7 * i + 1; });
    // With a count of 0 the loop below adds nothing, and the cleared list itself is what the
    // refill must match.
    f.reference.clear();
    for (int i = 0; i < c.count; ++i) {
      f.reference.addItem(itemText(i));
      f.reference.setItemData(f.reference.newIndex(), 7 * i + 1);
    }
    const Shape got = shapeOf(f.filled), want = shapeOf(f.reference);
    EXPECT_EQ(got.items, want.items) << c.what;
    EXPECT_EQ(got.listIndex, want.listIndex) << c.what;
    EXPECT_EQ(got.newIndex, want.newIndex) << c.what;
    EXPECT_EQ(got.topIndex, want.topIndex) << c.what;
  }
}

}  // namespace

/*
 * Holds the dialogs and the paired list operations the list editors rely on. InsertItem and
 * RemoveItem apply one index to both lists, because position is the only link between an item and
 * its code. WireListPress tells mouse clicks from key moves through a flag its handlers share.
 */
#include "ui/list_window.h"

#include <limits>
#include <utility>

#include "base/convert.h"

namespace ui {

using namespace forms;

void WireListPress(ListBox& list, std::function<void()> press,
                   std::function<void(int& keyCode, int shift)> keyDown) {
  // Shared by the handlers below, which outlive this call.
  auto byKey = std::make_shared<bool>(false);
  // Copies press; the click handler then moves it, so this assignment has to come first.
  list.onMouseDown = [press](int, int, double, double) { press(); };
  list.onClick = [&list, press = std::move(press), byKey] {
    // A click event that follows a key down comes from the arrow keys. The flag is used up here,
    // so the next click counts as a press.
    if (*byKey) {
      *byKey = false;
      return;
    }
    if (list.listIndex() >= 0) press();
  };
  // The flag is set before keyDown runs, so a click event raised inside that handler is not taken
  // for a press.
  list.onKeyDown = [byKey, keyDown = std::move(keyDown)](int& k, int s) {
    *byKey = true;
    if (keyDown) keyDown(k, s);
  };
  // A key that moved no selection raises no click to use up the flag; without this the next real
  // click would be ignored.
  list.onKeyUp = [byKey](int&, int) { *byKey = false; };
}

bool ConfirmDeletion() {
  Beep();
  return MsgBox("CONFIRMATION DE LA SUPPRESSION ?", mb::YesNo + mb::Exclamation + mb::DefaultButton2,
                "Suppression d'un élément de la liste") == mb::Yes;
}

bool ConfirmModification() {
  Beep();
  return MsgBox("Confirmation de la modification", mb::YesNo + mb::Exclamation + mb::DefaultButton2,
                "Enregistrement - Modification") == mb::Yes;
}

void RefuseSave(const std::string& text, bool beep) {
  if (beep) Beep();
  MsgBox(text, mb::Critical, "Enregistrement");
}

void RefuseOfficialModification() {
  MsgBox("NOMENCLATURE OFFICIELLE - Modification impossible", mb::Critical,
         "Modification d'un élément de la liste");
}

std::vector<std::string> ItemsOf(const ListBox& list) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.listCount()));
  for (const auto& it : list.items()) out.push_back(it.text);
  return out;
}

void InsertItem(ListBox& list, ListBox* twin, int index, const std::string& text, const std::string& twinText,
                std::int32_t data) {
  // An index equal to the count is accepted and lands after the last item; anything beyond it is
  // turned into an append for both lists.
  if (index < 0 || index > list.listCount()) index = -1;
  list.addItem(text, index);
  list.setItemData(list.newIndex(), data);
  if (twin) twin->addItem(twinText, index < 0 ? -1 : index);
}

void RemoveItem(ListBox& list, ListBox* twin, int index) {
  if (index < 0 || index >= list.listCount()) return;
  // The twin may be shorter, so its bound is checked separately.
  if (twin && index < twin->listCount()) twin->removeItem(index);
  list.removeItem(index);
}

std::int16_t ToInt16(std::int32_t v) {
  // Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(v);
}

std::string IntegerText(double v) { return base::numberText(static_cast<double>(base::roundEven(v))); }

}  // namespace ui

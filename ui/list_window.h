#pragma once
// What the editors of the animal reference lists share: the questions and refusals they ask in
// the same words, and the list box operations that keep a visible list and its hidden twin in step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "store/records.h"

namespace ui {

// Backspace, Delete and the key with code 3 erase (in a box) or delete (in a list).
inline bool IsEraseKey(int keyCode) {
  return keyCode == forms::key::Back || keyCode == forms::key::Delete || keyCode == 3;
}

// Wires a list's mouse press to `press` and its key down to `keyDown`. A click on an item is a
// press too (a front end may choose an item without a separate mouse press); a selection moved
// with the arrow keys is not.
void WireListPress(forms::ListBox& list, std::function<void()> press,
                   std::function<void(int& keyCode, int shift)> keyDown);

// Beep, then "CONFIRMATION DE LA SUPPRESSION ?" (Yes and No, No preselected). True on Yes.
bool ConfirmDeletion();
// Beep, then "Confirmation de la modification" (Yes and No, No preselected). True on Yes.
bool ConfirmModification();
// A refusal of the save: beep (when asked), message with the error icon and the title
// "Enregistrement".
void RefuseSave(const std::string& text, bool beep = true);
// "NOMENCLATURE OFFICIELLE - Modification impossible", no beep.
void RefuseOfficialModification();

// The texts of a list box, in order.
std::vector<std::string> ItemsOf(const forms::ListBox& list);
// Inserts before `index` (or appends when index < 0) into `list` with `data` attached, and into
// `twin` (when given) at the same index.
void InsertItem(forms::ListBox& list, forms::ListBox* twin, int index, const std::string& text,
                const std::string& twinText, std::int32_t data);
// Removes the item at `index` from both.
void RemoveItem(forms::ListBox& list, forms::ListBox* twin, int index);

// A 32-bit item data kept in a 16-bit field.
std::int16_t ToInt16(std::int32_t v);

// Numbers shown in value boxes and read back from them.
std::string IntegerText(double v);

}  // namespace ui

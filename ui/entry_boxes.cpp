/*
 * Reacts to keys and to the leaving of a box by rewriting text boxes; the number check leaves
 * message and colours to NationalNumberCheck and itself fills in the work number.
 */
#include "ui/entry_boxes.h"

#include "forms/form.h"
#include "base/codepage.h"
#include "ui/pick_list.h"

namespace ui {

void EnterToTabErase(forms::TextBox& box, int& keyCode, int shift) {
  (void)shift;
  if (keyCode == forms::key::Return) box.form().sendTab();
  if (keyCode == forms::key::Back || keyCode == forms::key::Delete || keyCode == 3) box.setText("");
}

void EntryNationalNumberCheck(forms::TextBox& number, forms::TextBox& workNo) {
  const std::string text = number.text();
  const std::size_t length = base::charCount(text);
  // Judged before NationalNumberCheck runs, so nothing that call does to the box can alter the
  // verdict.
  const bool right = static_cast<int>(length) == number.maxLength;
  NationalNumberCheck(number, number.maxLength);  // the message, or the colours of a left box
  if (!right) return;
  workNo.setText(length > 4 ? base::midChars(text, length - 4) : text);
}

void FocusIfEnabled(forms::TextBox& box) {
  if (box.enabled() && box.visible()) box.SetFocus();
}

}  // namespace ui

#include "ui/date_box.h"

#include "forms/form.h"
#include "forms/runtime.h"
#include "base/convert.h"
#include "ui/focus_colours.h"

namespace ui {

bool IsAcceptedDate(std::string_view text) {
  if (text == EmptyDate) return true;
  // Only a real calendar day passes: parseDate refuses 31/04, 29/02 of a common year and any
  // place still holding the prompt character.
  const auto d = base::parseDate(text);
  return d && d->year >= 1900;
}

void SetupDateBox(forms::MaskEdBox& box) {
  box.setMask(DateMask);
  if (box.text() != EmptyDate) box.setText(EmptyDate);
}

void DateBoxReset(forms::MaskEdBox& box) {
  box.setMask("");
  box.setText("");
  SetupDateBox(box);
}

void DateBoxFocusIn(forms::MaskEdBox& box) { FocusColoursIn(box); }

bool DateBoxValidate(forms::MaskEdBox& box) {
  FocusColoursOut(box);
  if (IsAcceptedDate(box.text())) return true;
  forms::Beep();
  DateBoxReset(box);
  box.SetFocus();
  return false;
}

void DateBoxEnterToTab(forms::MaskEdBox& box, int& keyCode, int shift) { EnterToTab(box, keyCode, shift); }

void DateBoxBackspaceReset(forms::MaskEdBox& box, int& keyAscii) {
  if (keyAscii != forms::key::Back) return;
  keyAscii = 0;  // the box itself does not delete one character on top of the reset
  forms::Beep();
  DateBoxReset(box);
  box.SetFocus();
}

void EnterToTab(forms::Control& box, int& keyCode, int shift) {
  (void)shift;
  if (keyCode == forms::key::Return) box.form().sendTab();
}

void WireDateBox(forms::MaskEdBox& box) {
  box.onGotFocus = [&box] { DateBoxFocusIn(box); };
  box.onLostFocus = [&box] { DateBoxValidate(box); };
  box.onKeyDown = [&box](int& keyCode, int shift) { DateBoxEnterToTab(box, keyCode, shift); };
  box.onKeyPress = [&box](int& keyAscii) { DateBoxBackspaceReset(box, keyAscii); };
}

}  // namespace ui

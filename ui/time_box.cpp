#include "ui/time_box.h"

#include "forms/form.h"
#include "forms/runtime.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"

namespace ui {

void setupTimeBox(forms::MaskEdBox& box) {
  box.promptChar = '_';
  box.maxLength = 5;
  box.setMask(TimeMask);
}

void timeBoxReset(forms::MaskEdBox& box) {
  box.setMask("");
  box.setText("");
  box.setMask(TimeMask);
  box.setText(EmptyTime);
}

void timeBoxFocusIn(forms::MaskEdBox& box) { focusColoursIn(box); }

void timeBoxEnterToTab(forms::MaskEdBox& box, int& keyCode, int shift) { enterToTab(box, keyCode, shift); }

void timeBoxBackspaceReset(forms::MaskEdBox& box, int& keyAscii) {
  if (keyAscii != forms::key::Back) return;
  keyAscii = 0;  // the emptied box has nothing left for the key to delete
  forms::Beep();
  timeBoxReset(box);
  box.SetFocus();
}

bool timeBoxValidate(forms::MaskEdBox& box) {
  focusColoursOut(box);
  const std::string text = box.text();
  if (text == EmptyTime) return true;
  // Hours, then minutes as the text stands after the first test.
  if (base::val(base::leftChars(text, 2)) > 23 || base::val(base::midChars(text, 3, 2)) > 59) {
    forms::Beep();
    timeBoxReset(box);
    box.SetFocus();
    return false;
  }
  return true;
}

void wireTimeBox(forms::MaskEdBox& box) {
  setupTimeBox(box);
  box.onGotFocus = [&box] { timeBoxFocusIn(box); };
  box.onLostFocus = [&box] { timeBoxValidate(box); };
  box.onKeyDown = [&box](int& keyCode, int shift) { timeBoxEnterToTab(box, keyCode, shift); };
  box.onKeyPress = [&box](int& keyAscii) { timeBoxBackspaceReset(box, keyAscii); };
}

}  // namespace ui

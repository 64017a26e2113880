/*
 * Gives a masked edit box its handlers for entering a time, all set by one call to WireTimeBox.
 * The handlers share no state but the box's own text, and EmptyTime is the text they take to mean
 * that no time was given.
 */
#include "ui/time_box.h"

#include "forms/form.h"
#include "forms/runtime.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"

namespace ui {

void SetupTimeBox(forms::MaskEdBox& box) {
  box.promptChar = '_';
  box.maxLength = 5;
  box.setMask(TimeMask);
}

void TimeBoxReset(forms::MaskEdBox& box) {
  box.setMask("");
  box.setText("");
  box.setMask(TimeMask);
  box.setText(EmptyTime);
}

void TimeBoxFocusIn(forms::MaskEdBox& box) { FocusColoursIn(box); }

void TimeBoxEnterToTab(forms::MaskEdBox& box, int& keyCode, int shift) { EnterToTab(box, keyCode, shift); }

void TimeBoxBackspaceReset(forms::MaskEdBox& box, int& keyAscii) {
  if (keyAscii != forms::key::Back) return;
  keyAscii = 0;  // the emptied box has nothing left for the key to delete
  forms::Beep();
  TimeBoxReset(box);
  box.SetFocus();
}

bool TimeBoxValidate(forms::MaskEdBox& box) {
  // The focus colours go off before the tests, so that the early return for an empty box does not
  // leave them on.
  FocusColoursOut(box);
  const std::string text = box.text();
  if (text == EmptyTime) return true;
  // Hours, then minutes as the text stands after the first test.
  if (base::val(base::leftChars(text, 2)) > 23 || base::val(base::midChars(text, 3, 2)) > 59) {
    forms::Beep();
    TimeBoxReset(box);
    box.SetFocus();
    return false;
  }
  return true;
}

// The handlers hold the box by reference, so it must stay at its address as long as they can fire.
// The result of TimeBoxValidate is dropped here: a refusal acts through the box alone.
void WireTimeBox(forms::MaskEdBox& box) {
  SetupTimeBox(box);
  box.onGotFocus = [&box] { TimeBoxFocusIn(box); };
  box.onLostFocus = [&box] { TimeBoxValidate(box); };
  box.onKeyDown = [&box](int& keyCode, int shift) { TimeBoxEnterToTab(box, keyCode, shift); };
  box.onKeyPress = [&box](int& keyAscii) { TimeBoxBackspaceReset(box, keyAscii); };
}

}  // namespace ui

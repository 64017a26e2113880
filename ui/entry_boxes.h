#pragma once
// Two behaviours of the animal entry windows' boxes: text boxes that Enter leaves and that
// Backspace or Delete empty whole, and the national-number box that, once its length is right,
// proposes the work number.
#include "forms/controls.h"

namespace ui {

// Key down of a text box: Enter moves the focus to the next control; Backspace, Delete and
// Cancel (key code 3) empty the whole text, the key then acting on the empty box.
void EnterToTabErase(forms::TextBox& box, int& keyCode, int shift);

// Leaving the national-number box of an entry window: a text whose length differs from the box's
// maximum length gets "NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect" and the work number
// is left alone; otherwise the work-number box receives the last four characters of the number
// (all of it when shorter) and the box loses its focus colours.
void EntryNationalNumberCheck(forms::TextBox& number, forms::TextBox& workNo);

}  // namespace ui

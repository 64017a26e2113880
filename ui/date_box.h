#pragma once
// Masked date boxes ("##/##/####", empty "__/__/____"): focus colours, the test of the date when
// the box is left, Enter to the next field and Backspace emptying the whole box. Every window
// that asks for a date wires its MaskEdBoxDate array to these.
#include <string_view>

#include "forms/controls.h"

namespace ui {

inline constexpr const char* DateMask = "##/##/####";
inline constexpr const char* EmptyDate = "__/__/____";

// A date box's text is accepted when it is the empty mask or a real calendar day
// "dd/mm/yyyy" from the year 1900 (29/02 only in leap years; "5_/07/2024" is no date).
bool IsAcceptedDate(std::string_view text);

// Gives a box the date mask and shows it empty.
void SetupDateBox(forms::MaskEdBox& box);
// Empties the box: mask removed, text emptied, mask set again, text "__/__/____".
void DateBoxReset(forms::MaskEdBox& box);

// Gets the focus: white text on blue.
void DateBoxFocusIn(forms::MaskEdBox& box);
// Loses the focus: black on white again, then the date is tested; a refused date beeps once,
// empties the box and gives it the focus back, without a message. True when accepted.
bool DateBoxValidate(forms::MaskEdBox& box);
// Key down: Enter moves the focus to the next control (which validates the box as it leaves).
void DateBoxEnterToTab(forms::MaskEdBox& box, int& keyCode, int shift);
// Key press: Backspace beeps and empties the whole box, the focus staying in it.
void DateBoxBackspaceReset(forms::MaskEdBox& box, int& keyAscii);
// Wires the four behaviours above to a date box: focus in, validation on leaving, Enter to the
// next field, Backspace clears.
void WireDateBox(forms::MaskEdBox& box);

// Key down of a text or numeric box: Enter moves the focus to the next control.
void EnterToTab(forms::Control& box, int& keyCode, int shift);

}  // namespace ui

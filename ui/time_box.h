#pragma once
// Masked time boxes ("##:##", empty "__:__"): focus colours, Enter to the next field, Backspace
// emptying the whole box, and the test of the time when the box is left (hours up to 23,
// minutes up to 59). Every window that asks for a time wires its MaskEdBoxHeure array to these.
#include <string_view>

#include "forms/controls.h"

namespace ui {

inline constexpr const char* TimeMask = "##:##";
inline constexpr const char* EmptyTime = "__:__";

// Gives a box the time mask and shows it empty.
void SetupTimeBox(forms::MaskEdBox& box);
// Empties the box: mask removed, text emptied, mask set again, text "__:__".
void TimeBoxReset(forms::MaskEdBox& box);

// Gets the focus: white text on blue.
void TimeBoxFocusIn(forms::MaskEdBox& box);
// Key down: Enter moves the focus to the next control (which tests the box as it leaves).
void TimeBoxEnterToTab(forms::MaskEdBox& box, int& keyCode, int shift);
// Key press: Backspace beeps and empties the whole box, the focus staying in it.
void TimeBoxBackspaceReset(forms::MaskEdBox& box, int& keyAscii);
// Loses the focus: black on white again; unless the box is empty, hours above 23, then minutes
// above 59, beep, empty the box and give it the focus back (one beep at most). Each part is read
// as its leading digits, so a time typed in part ("7_:3_") passes as typed. True when accepted.
bool TimeBoxValidate(forms::MaskEdBox& box);

// Wires the four behaviours onto a time box.
void WireTimeBox(forms::MaskEdBox& box);

}  // namespace ui

#pragma once
// Key filters and checks of the input boxes: numeric boxes, country-code boxes.
#include "forms/controls.h"

namespace ui {

inline constexpr const char* CountryCodeMessage = "NUMERO NATIONAL D'IDENTIFICATION - Code pays incorrect";

// Key press of a numeric box: Enter passes, a comma becomes a point, a point or a digit passes;
// any other character (Backspace, minus, letters) is dropped and empties the whole box.
void DigitBox(forms::TextBox& box, int& keyAscii);

// Key press of a text box: in the country-code box a small letter becomes its capital and any
// character other than A to Z (Backspace included) is dropped; Enter always passes, and the
// other boxes of the window take every character.
void LetterCodeBox(int& keyAscii, bool isCountryCodeBox = true);

// Leaving a country-code box: a text that is not exactly 2 characters long shows the message
// (error icon, no title) and keeps its focused colours; otherwise black on white again.
// True when the code has the right length.
bool CountryCodeCheck(forms::TextBox& box);

}  // namespace ui

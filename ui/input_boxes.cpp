/*
 * Filters keys by rewriting the key code in place, 0 dropping the key, and checks a country code
 * by its length.
 */
#include "ui/input_boxes.h"

#include "forms/runtime.h"
#include "base/codepage.h"
#include "ui/focus_colours.h"

namespace ui {

void DigitBox(forms::TextBox& box, int& keyAscii) {
  if (keyAscii == forms::key::Return) return;
  // Converted before the test below, which lets a point through but not a comma.
  if (keyAscii == ',') keyAscii = '.';
  if (keyAscii == '.' || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
  box.setText("");
}

void LetterCodeBox(int& keyAscii, bool isCountryCodeBox) {
  if (keyAscii == forms::key::Return || !isCountryCodeBox) return;
  // Capitals come first, as the range test would drop small letters: 'f' is 102, less 32 gives 70,
  // 'F'.
  if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 'a' - 'A';
  if (keyAscii < 'A' || keyAscii > 'Z') keyAscii = 0;
}

bool CountryCodeCheck(forms::TextBox& box) {
  if (base::charCount(box.text()) != 2) {
    forms::MsgBox(CountryCodeMessage, forms::mb::OKOnly | forms::mb::Critical);
    return false;
  }
  FocusColoursOut(box);
  return true;
}

}  // namespace ui

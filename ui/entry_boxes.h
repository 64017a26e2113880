#pragma once
// Two behaviours of the animal entry windows' boxes: text boxes that Enter leaves and that
// Backspace or Delete empty whole, and the national-number box that, once its length is right,
// proposes the work number.
#include <span>
#include <string>

#include "forms/controls.h"
#include "store/codec.h"

namespace ui {

// Key down of a text box: Enter moves the focus to the next control; Backspace, Delete and
// Cancel (key code 3) empty the whole text, the key then acting on the empty box.
void EnterToTabErase(forms::TextBox& box, int& keyCode, int shift);

// Leaving the national-number box of an entry window: a text whose length differs from the box's
// maximum length gets "NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect" and the work number
// is left alone; otherwise the work-number box receives the last four characters of the number
// (all of it when shorter) and the box loses its focus colours.
void EntryNationalNumberCheck(forms::TextBox& number, forms::TextBox& workNo);

// A number box of an entry window and the text field of the record its text goes to, with the
// name the window's refusal gives it.
template <class R>
struct NumberField {
  int box;                // index of the box in the window's array of number boxes
  std::string R::*field;  // the field its text is stored in
  const char* name;       // how the refusal names it
};

// The first of `fields` whose box holds a text its field would not store whole (the codec would
// cut it): a save refuses it, names it and writes nothing. nullptr when every text fits.
template <class R, class Boxes>
const NumberField<R>* FirstCutNumber(Boxes& boxes, std::span<const NumberField<R>> fields) {
  for (const NumberField<R>& f : fields)
    if (!store::fitsField(f.field, boxes(f.box).text())) return &f;
  return nullptr;
}

// Gives the box the focus when it can take it (a grey box filled by the window cannot).
void FocusIfEnabled(forms::TextBox& box);

}  // namespace ui

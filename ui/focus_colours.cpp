/*
 * Paints a control in one of two fixed colour pairs; its earlier colours are not kept.
 */
#include "ui/focus_colours.h"

namespace ui {

void FocusColoursIn(forms::Control& box) {
  box.setForeColor(FocusFore);
  box.setBackColor(FocusBack);
}

void FocusColoursOut(forms::Control& box) {
  box.setForeColor(NormalFore);
  box.setBackColor(NormalBack);
}

}  // namespace ui

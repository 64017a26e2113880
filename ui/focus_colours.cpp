#include "ui/focus_colours.h"

namespace ui {

void focusColoursIn(forms::Control& box) {
  box.setForeColor(FocusFore);
  box.setBackColor(FocusBack);
}

void focusColoursOut(forms::Control& box) {
  box.setForeColor(NormalFore);
  box.setBackColor(NormalBack);
}

}  // namespace ui

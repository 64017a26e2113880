#pragma once
// The focused input box shows white text on dark blue; the others black on white.
#include "forms/controls.h"

namespace ui {

inline constexpr forms::Color FocusFore = forms::RGB(255, 255, 255);
inline constexpr forms::Color FocusBack = forms::RGB(0, 0, 128);
inline constexpr forms::Color NormalFore = forms::RGB(0, 0, 0);
inline constexpr forms::Color NormalBack = forms::RGB(255, 255, 255);

// Entering a box: text colour first, then the background.
void FocusColoursIn(forms::Control& box);
// Leaving a box.
void FocusColoursOut(forms::Control& box);

}  // namespace ui

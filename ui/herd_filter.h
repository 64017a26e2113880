#pragma once
// The herd-type filter of the registers and herd lists: option buttons "Ensemble" (0),
// "Laitier" (1), "Allaitant" (2) over g_HerdFilter, and the "Sortis" box over g_ShowExited.
// A choice holds in every window until it is changed; the lists apply it at their next reload.
#include <cstdint>

#include "forms/controls.h"
#include "forms/form.h"

namespace ui {

// An animal of this herd type passes the filter: g_HerdFilter is 0 or below, or equals type + 1.
bool HerdFilterPasses(std::int16_t herdType);
// A click on option button `index`: the filter takes the index; nothing is reloaded.
void HerdFilterOption(int index);
// A click on the "Sortis" box: g_ShowExited takes its value.
void HerdFilterExited(const forms::CheckBox& box);
// At a window's load: the option whose index equals g_HerdFilter is selected (none outside 0..2)
// and the "Sortis" box takes g_ShowExited (when the window has one).
void HerdFilterLoad(forms::ControlArray<forms::OptionButton>& options, forms::CheckBox* exited);

}  // namespace ui

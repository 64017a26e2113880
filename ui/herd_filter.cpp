/*
 * Keeps the filter in session globals, which clicks write and a loading window reads back into its
 * buttons.
 */
#include "ui/herd_filter.h"

#include "session/herd.h"

namespace ui {

bool HerdFilterPasses(std::int16_t herdType) {
  // Option 0 is taken by "no filter", hence the shift by one: filter 2 passes herd type 1.
  return session::g_HerdFilter <= 0 || session::g_HerdFilter == herdType + 1;
}

void HerdFilterOption(int index) { session::g_HerdFilter = static_cast<std::int16_t>(index); }

void HerdFilterExited(const forms::CheckBox& box) {
  session::g_ShowExited = static_cast<std::int16_t>(box.value());
}

void HerdFilterLoad(forms::ControlArray<forms::OptionButton>& options, forms::CheckBox* exited) {
  for (int i : options.indexes())
    if (i == session::g_HerdFilter) options(i).setValue(true);
  if (exited) exited->setValue(session::g_ShowExited != 0 ? 1 : 0);
}

}  // namespace ui

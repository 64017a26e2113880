#include "ui/herd_filter.h"

#include "app/globals.h"

namespace ui {

bool herdFilterPasses(std::int16_t herdType) {
  return app::g_HerdFilter <= 0 || app::g_HerdFilter == herdType + 1;
}

void HerdFilterOption(int index) { app::g_HerdFilter = static_cast<std::int16_t>(index); }

void HerdFilterExited(const forms::CheckBox& box) {
  app::g_ShowExited = static_cast<std::int16_t>(box.value());
}

void HerdFilterLoad(forms::ControlArray<forms::OptionButton>& options, forms::CheckBox* exited) {
  for (int i : options.indexes())
    if (i == app::g_HerdFilter) options(i).setValue(true);
  if (exited) exited->setValue(app::g_ShowExited != 0 ? 1 : 0);
}

}  // namespace ui

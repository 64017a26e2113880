#pragma once
// The columns shown by the lot animal lists and the herd list: 34 boxes over
// Propos/Paramètres/MvtsParamètres.fic; "Lot", "Local 1" and "Local 2" cannot be changed. "OK"
// writes the file, which the lists read when they open.
#include "ui/column_settings.h"

namespace movements {

class Mouvements_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Paramètres";
  Mouvements_Paramètres();
};

}  // namespace movements

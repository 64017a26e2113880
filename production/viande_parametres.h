#pragma once
// The meat register's column settings: which of the 18 data columns are shown, kept in
// Propos/Paramètres/ViandeParamètres.fic. The weighing date cannot be changed, and unticking a
// column unticks the one that depends on it. "OK" saves the boxes and applies them at once to the
// open register's grid.
#include "ui/column_settings.h"

namespace production {

class Viande_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Viande_Paramètres";
  Viande_Paramètres();
};

}  // namespace production

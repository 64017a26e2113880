#pragma once
// The reproduction register's column settings: which of the event register's columns are shown
// (a box for each column whose row in the column table names one), kept in
// Propos/Paramètres/ReproParamètres.fic. "OK" saves the boxes and applies them at once to the
// open register's event grid, without reloading it.
#include "ui/column_settings.h"

namespace repro {

class Repro_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Repro_Paramètres";
  Repro_Paramètres();
};

}  // namespace repro

#pragma once
// The register's column settings: which of the 34 data columns of the animal list are shown,
// kept in Propos/Paramètres/IdentParamètres.fic. "Etat" cannot be changed; value 35, the invisible
// box "Voir les animaux sortis", is read and written back unchanged. "OK" saves the boxes and
// applies them at once to the open register's grid, without reloading it.
#include "ui/column_settings.h"

namespace herd {

class Ident_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Ident_Paramètres";
  Ident_Paramètres();
};

}  // namespace herd

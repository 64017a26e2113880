#pragma once
// The health register's column settings: sixteen boxes, one per column from "N° national" to
// "Nom Inter", kept in Propos/Paramètres/SanitaireParamètres.fic. "Date" and "Objet" cannot
// be changed, so those columns stay shown. "OK" saves the boxes and applies them at once to the
// open register, without reloading it.
#include "ui/column_settings.h"

namespace health {

// Box k + 1 (2 to 17) holds value k of the file, which governs the k-th column of
// `SanitaireSettingsColumns` by its name.
class Sanitaire_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Paramètres";
  Sanitaire_Paramètres();
};

}  // namespace health

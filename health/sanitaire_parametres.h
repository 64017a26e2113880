#pragma once
// The health register's column settings: sixteen boxes, one per column from "N° national" (2) to
// "Nom Inter" (17), kept in Propos/Paramètres/SanitaireParamètres.fic. "Date" and "Objet" cannot
// be changed, so those columns stay shown. "OK" saves the boxes and applies them at once to the
// open register, without reloading it.
#include "ui/column_settings.h"

namespace health {

// Box c governs register column c (2 to 17) and holds value c - 1 of the file.
class Sanitaire_Paramètres : public ui::ColumnSettingsWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Paramètres";
  Sanitaire_Paramètres();
};

}  // namespace health

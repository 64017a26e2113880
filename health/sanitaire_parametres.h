#pragma once
// The health register's column settings: sixteen boxes, one per column from "N° national" (2) to
// "Nom Inter" (17), kept in Propos/Paramètres/SanitaireParamètres.fic. "Date" and "Objet" cannot
// be changed, so those columns stay shown. "OK" saves the boxes and applies them at once to the
// open register, without reloading it.
#include "forms/forms.h"

namespace health {

class Sanitaire_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_Paramètres";
  Sanitaire_Paramètres();

  forms::Frame& FrameIdent;
  // Index c: the register column the box governs (2 to 17), value c - 1 of the file.
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Command1_Click();
};

}  // namespace health

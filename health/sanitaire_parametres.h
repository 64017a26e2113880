#pragma once
// The health register's column settings: sixteen boxes, one per column from "N° national" to
// "Nom Inter", kept in Propos/Paramètres/SanitaireParamètres.fic. "OK" saves them and applies them
// at once to the open register, without reloading it.
#include "forms/forms.h"

namespace health {

class Sanitaire_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_Paramètres";
  Sanitaire_Paramètres();

  forms::Frame& Frame1;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // index k: value k of the file
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Command1_Click();
};

}  // namespace health

#pragma once
// The register's column settings: which of the 34 data columns of the animal list are shown,
// kept in Propos/Paramètres/IdentParamètres.fic. "OK" saves the boxes and applies them at once to
// the open register's grid, without reloading it.
#include "forms/forms.h"

namespace herd {

class Ident_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Ident_Paramètres";
  Ident_Paramètres();

  forms::Frame& FrameIdent;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // index k: value k of the file
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Command1_Click();
};

}  // namespace herd

#pragma once
// The reproduction register's column settings: which of the event register's columns 2 to 18
// are shown, kept in Propos/Paramètres/ReproParamètres.fic. "OK" saves the boxes and applies them
// at once to the open register's event grid, without reloading it.
#include "forms/forms.h"

namespace repro {

class Repro_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Repro_Paramètres";
  Repro_Paramètres();

  forms::Frame& FrameIdent;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // index k: value k of the file
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Command1_Click();
};

}  // namespace repro

#pragma once
// The meat register's column settings: which of the 18 data columns are shown, kept in
// Propos/Paramètres/ViandeParamètres.fic. "OK" saves the boxes and applies them at once to the
// open register's grid.
#include "forms/forms.h"

namespace production {

class Viande_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande_Paramètres";
  Viande_Paramètres();

  forms::Frame& FrameIdent;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // index k: value k of the file
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Check_Click(int index);
  void Command1_Click();
};

}  // namespace production

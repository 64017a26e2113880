#pragma once
// The columns shown by the lot animal lists and the herd list: 34 boxes over
// Propos/Paramètres/MvtsParamètres.fic; "OK" writes the file, which the lists read when they open.
#include "forms/forms.h"

namespace movements {

class Mouvements_Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Mouvements_Paramètres";
  Mouvements_Paramètres();

  forms::Frame& FrameIdent;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // index k: value k of the file
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Command1_Click();
};

}  // namespace movements

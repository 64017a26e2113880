#pragma once
// "Kelvane - TELMARO -  Exploitation": the farm menu window. It opens the five farm windows as it
// opens, shows one again from its menu, and closes them all when it closes.
#include "forms/forms.h"

namespace propositions {

class PropExpl : public forms::Form {
 public:
  static constexpr const char* FormName = "PropExpl";
  PropExpl();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  bool opening_ = false;
};

}  // namespace propositions

#pragma once
// "Kelvane - TELMARO - Carnet d'adresses": the menu window of the seven address books. It opens
// them all as it opens, shows one again from its menu, and closes them all when it closes.
#include "forms/forms.h"

namespace propositions {

class PropTiers : public forms::Form {
 public:
  static constexpr const char* FormName = "PropTiers";
  PropTiers();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  bool opening_ = false;
};

}  // namespace propositions

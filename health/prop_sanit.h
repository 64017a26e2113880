#pragma once
// "Kelvane - TELMARO - Sanitaire": the menu window of the health reference lists. It opens the
// five list windows together, shows one again from its menu, and closes them all with the health
// address book when it closes.
#include "forms/forms.h"

namespace health {

class PropSanit : public forms::Form {
 public:
  static constexpr const char* FormName = "PropSanit";
  PropSanit();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  bool opening_ = false;
};

}  // namespace health

#pragma once
// Ident_Sorties_Cons: an animal's recorded exit shown, corrected or cancelled.
#include "register/ident_entrees_form.h"
#include "register/ident_sorties_form.h"

namespace herd {

class Ident_Sorties_Cons : public ExitFormBase {
 public:
  static constexpr const char* FormName = "Ident_Sorties_Cons";
  Ident_Sorties_Cons();

  forms::CommandButton& Command2;  // "Annuler la Sortie"

  void Form_Load() override;
  void Command2_Click();
};

}  // namespace herd

#pragma once
// Ident_Sorties: the recording of an animal's exit from the farm.
#include "register/ident_sorties_form.h"

namespace herd {

class Ident_Sorties : public ExitFormBase {
 public:
  static constexpr const char* FormName = "Ident_Sorties";
  Ident_Sorties();
  void Form_Load() override;
};

}  // namespace herd

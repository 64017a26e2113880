#pragma once
// Ident_Entrées: the entry of an animal into the herd other than by birth on the farm, and the
// creation of its records.
#include "register/ident_entrees_form.h"

namespace herd {

class Ident_Entrées : public EntryFormBase {
 public:
  static constexpr const char* FormName = "Ident_Entrées";
  Ident_Entrées();

  void Form_Load() override;
  void Command1_Click(int index) override;

  // The new animal's row at the end of the register grid.
  static void addRegisterRow(std::int16_t animalNo);
};

}  // namespace herd

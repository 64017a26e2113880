#pragma once
// Ident_Entrées_Cons: the entry of one animal shown, and corrected.
#include "register/ident_entrees_form.h"

namespace herd {

class Ident_Entrées_Cons : public EntryFormBase {
 public:
  static constexpr const char* FormName = "Ident_Entrées_Cons";
  Ident_Entrées_Cons();

  forms::Label& LabelPhoto;
  forms::CommandButton& CommandPhoto;

  void Form_Load() override;
  void Form_Activate() override;
  void Command1_Click(int index) override;

  // The animal the window was opened for (the current animal when it loaded).
  int animalNo() const { return animalNo_; }

 private:
  void showAnimal(const store::AnimalRecord& a);
  // The animal's row of the register grid, rewritten with the corrected entry.
  void refreshRegisterRow();
  int animalNo_ = 0;
};

}  // namespace herd

#pragma once
// The stock of ear-tag national numbers not yet given to an animal (Propos/Animaux/Boucles.fic).
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace propositions {

class PropAnimBoucles : public forms::Form {
 public:
  static constexpr const char* FormName = "PropAnimBoucles";
  PropAnimBoucles();

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text1_KeyPress(int& keyAscii);
  void Text1_KeyUp();
  void Text1_LostFocus();

  forms::ListBox& List1;  // the numbers, trimmed
  forms::Label& Label1;   // " Numéro national"
  forms::Label& Label2;   // " FR"
  forms::TextBox& Text1;  // the number
  forms::CommandButton& Command1;

 private:
  std::int16_t digits_ = 0;             // configured length of a national number
  std::vector<std::string> atOpening_;  // the stock as the file held it when the window opened
  ui::ListEditor editor_;
};

}  // namespace propositions

#pragma once
// The animal categories with their livestock-unit coefficients (Propos/Animaux/Catégories.fic).
#include <cstdint>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace propositions {

class PropAnimCateg : public forms::Form {
 public:
  static constexpr const char* FormName = "PropAnimCateg";
  PropAnimCateg();

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text2_KeyDown(int& keyCode, int shift);
  void Text2_KeyPress(int& keyAscii);
  void Text2_LostFocus();

  forms::ListBox& List1;  // labels
  forms::ListBox& List2;  // hidden: coefficients as stored
  forms::Label& Label1;
  forms::TextBox& Text1;  // label
  forms::Label& Label2;
  forms::TextBox& Text2;  // coefficient ("UGB")
  forms::CommandButton& Command1;

  std::int16_t EnEffacement = 0;

 private:
  // Categories are numbered by their place; no item is official; the label box keeps no focus
  // after a replacement.
  ui::ListEditor editor_{*this, List1, Text1,
                         ui::ListEditor::Setup("Propos/Animaux/Catégories.fic")
                             .withCodes(List2, Text2)
                             .numberedByPlace()
                             .noFocusAfterReplace()};
};

}  // namespace propositions

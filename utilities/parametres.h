#pragma once
// The display and usage settings: the number of digits of a national number, the default breed,
// destination and herd type, kept on one line in Propos/Paramètres/Affichages.fic. "+" opens the
// breed list; coming back to the window afterwards reloads it from both files.
#include <vector>

#include "forms/forms.h"
#include "store/files.h"

namespace utilities {

class Paramètres : public forms::Form {
 public:
  static constexpr const char* FormName = "Paramètres";
  Paramètres();

  forms::Frame& Frame1;  // "Préférences d'affichage et de recherche"
  forms::Label& Label1;
  forms::TextBox& Text1;  // digits of a national number
  forms::CheckBox& Check1;
  forms::CheckBox& Check2;
  forms::CheckBox& Check3;
  forms::Frame& Frame2;                                                      // "Destination par défaut"
  forms::OptionButton& Option4;                                              // "Reproduction"
  forms::OptionButton& Option5;                                              // "Engraissement"
  forms::Frame& Frame4;                                                      // holds the herd types
  forms::ControlArray<forms::OptionButton> OptionLait{*this, "OptionLait"};  // "Laitier", "Allaitant"
  forms::Frame& Frame3;                                                      // "Race par défaut"
  forms::Label& Label2;                                                      // the chosen breed
  forms::ListBox& List1;
  forms::CommandButton& Command2;  // "+"
  forms::CommandButton& Command1;  // "Enregistrer"
  forms::Frame& Frame5;            // "Périodicité des enregistrements laitiers"
  forms::TextBox& Text2;
  forms::Label& Label3;  // "Jours"

  void Form_Load() override;
  void Form_Activate() override;
  void List1_Click();
  void Text1_KeyPress(int& keyAscii);
  void Text2_KeyPress(int& keyAscii);
  void Command2_Click();
  void Command1_Click();

 private:
  void loadSettings();
  std::vector<store::Value> loaded_;  // the nine values as read
  bool BreedListOpened = false;
};

}  // namespace utilities

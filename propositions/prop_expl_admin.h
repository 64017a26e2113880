#pragma once
// "Fiche d'exploitation": the farm identity (ExplAdmin.fic, one line of 19 values) and the list
// of the people who work on the farm (Propos/Admin/ExplInter.fic). Nothing is written before
// "Enregistrer", which writes both and closes the window.
//
// "Prairies et Cultures fourragères": the crop list (Propos/Admin/Cultures.fic), written after
// each change and again when the window closes.
#include <string>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace propositions {

class PropExplAdmin : public forms::Form {
 public:
  static constexpr const char* FormName = "PropExplAdmin";
  PropExplAdmin();

  void Form_Load() override;
  void Command0_Click();
  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text_KeyPress(int index, int& keyAscii);

  forms::Frame& Frame1;
  forms::ControlArray<forms::Label> PropTiersLabel1;
  forms::ControlArray<forms::TextBox> Text;
  forms::RichTextBox& RichText;
  forms::CommandButton& Command2;  // "Plan": no action
  forms::Label& LabelPlan;
  forms::CommandButton& Command0;
  forms::Frame& Frame2;
  forms::ListBox& List1;
  forms::Label& Label1;
  forms::TextBox& Text1;
  forms::CommandButton& Command1;

 private:
  std::string plan_;  // value 19, written back as read
  ui::ListEditor editor_;
};

class PropExplCultures : public forms::Form {
 public:
  static constexpr const char* FormName = "PropExplCultures";
  PropExplCultures();

  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);

  forms::ListBox& List1;
  forms::Label& Label1;
  forms::TextBox& Text1;
  forms::CommandButton& Command1;

 private:
  ui::ListEditor editor_;
};

}  // namespace propositions

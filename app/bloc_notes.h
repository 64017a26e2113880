#pragma once
// The notepad of one planner day: the day's agenda entries, their deletion, and the day's note
// in rich text.
#include <string>

#include "forms/forms.h"

namespace app {

class BlocNotes : public forms::Form {
 public:
  static constexpr const char* FormName = "BlocNotes";
  BlocNotes();

  forms::Label& Label1;  // bold
  forms::Label& Label2;  // italic
  forms::Label& Label3;  // underline
  forms::ControlArray<forms::Label> Labelcolor{*this, "Labelcolor"};
  forms::ControlArray<forms::Label> LabelTitre{*this, "LabelTitre"};
  forms::MaskEdBox& MaskEdBoxDate;
  forms::FlexGrid& Grid1;
  forms::RichTextBox& Texte;
  forms::CommandButton& Command1;
  forms::StatusBar& StatusBar1;

  void Form_Load() override;
  void Command1_Click();
  void Grid1_KeyDown(int& keyCode, int shift);
  void Label1_Click();
  void Label2_Click();
  void Label3_Click();
  void Labelcolor_Click(int index);

  // The day the notepad was opened for ("dd/mm/yyyy"): its entries and the name of its note.
  const std::string& day() const { return day_; }

 private:
  void LoadDayEvents();
  bool toggle(forms::Label& button);
  void backToNote();
  std::string day_;
};

}  // namespace app

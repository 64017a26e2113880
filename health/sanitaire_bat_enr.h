#pragma once
// The entry of one sanitation intervention on a farm building: the building and the intervention
// picked by a double click in their lists, the date (the reference date at first), the cost and
// an observation. "Enregistrer" appends the record and closes the window; it refuses a record
// without its building or without its intervention.
#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace health {

class Sanitaire_Bat_Enr : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_Bat_Enr";
  Sanitaire_Bat_Enr();

  forms::Frame& Frame1;
  forms::ListBox& List1;  // the farm buildings, sorted
  forms::CommandButton& Command1;
  forms::Frame& Frame2;
  forms::ListBox& List2;  // the building interventions, in file order
  forms::CommandButton& Command2;
  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::TextBox> TextGris{*this, "TextGris"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::Label& Label3;
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::CommandButton& Command3;  // "Enregistrer"
  forms::Label& Label2;
  forms::RichTextBox& RichTextBox;
  ui::CalendarFrame Calendar;

  void Form_Load() override;
  void Form_Activate() override;
  void List1_DblClick();
  void List2_DblClick();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void CommandDate_Click(int index);
  void TextNb_GotFocus(int index);
  void TextNb_LostFocus(int index);
  void TextNb_KeyDown(int index, int& keyCode, int shift);
  void TextNb_KeyPress(int index, int& keyAscii);
};

}  // namespace health

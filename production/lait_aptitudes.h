#pragma once
// The milk aptitudes of the cows of the register's selection: one assessment (date, aptitude,
// level, observation) written for every cow at once by "Valider", which refuses an assessment
// without its aptitude.
#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace milk {

class Lait_Aptitudes : public forms::Form {
 public:
  static constexpr const char* FormName = "Lait_Aptitudes";
  static constexpr const char* Title = "Kelvane - TELMARO - Aptitudes Lait";
  Lait_Aptitudes();

  forms::Frame& Frame;
  forms::ListBox& List1;
  forms::CommandButton& Command1;
  forms::Frame& AptitudesFrame1;
  forms::Label& AptitudesLabel1;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::Label& AptitudesLabel2;
  forms::TextBox& Text1;
  forms::Label& AptitudesLabel3;
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::Label& AptitudesLabel4;
  forms::RichTextBox& RichTextBox1;
  forms::CommandButton& AptitudesCommand1;
  ui::CalendarFrame Calendar;

  void Form_Load() override;
  void Form_Activate() override;
  void List1_Click();
  void Command1_Click();
  void AptitudesCommand1_Click();
};

}  // namespace milk

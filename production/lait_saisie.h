#pragma once
// The entry of one milk control for the cows of the register's selection: the period, the control
// number, the reference and the controller, the quantity (the tank's for a group entry, shared
// equally, or each cow's), the rates and the herd counts; "Enregistrer" writes one control per
// cow and carries each cow's lactation forward.
#include <string>

#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace milk {

class Lait_Saisie : public forms::Form {
 public:
  static constexpr const char* FormName = "Lait_Saisie";
  static constexpr const char* Title = "Kelvane - TELMARO - Lait - Enregistrement de contrôle";
  Lait_Saisie();

  forms::Label& LabelTitre;
  forms::Frame& Frame1;
  forms::Frame& Frame2;
  forms::Frame& Frame3;
  forms::Frame& Frame4;
  forms::ControlArray<forms::Label> LabelChamp{*this, "LabelChamp"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::TextBox> Text1{*this, "Text1"};
  forms::ComboBox& Combo1;
  forms::ControlArray<forms::CommandButton> NaissanceCommand1{*this, "NaissanceCommand1"};
  forms::RichTextBox& RichTextBox;
  forms::CommandButton& Command2;
  forms::CommandButton& Command1;
  forms::ControlArray<forms::TextBox> TextGris{*this, "TextGris"};
  forms::ControlArray<forms::Label> LabelA{*this, "LabelA"};
  forms::Label& Label1006;
  ui::CalendarFrame Calendar;

  // The entry mode the window was opened with: 0 group, 1 individual, 2 individual (quantity).
  int Mode = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void NaissanceCommand1_Click(int index);
  void Command2_Click();
  void Command1_Click();
  void TextNb_Change(int index);
  void TextNb_GotFocus(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void CommandDate_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();

 private:
  void fillControllers();
  void showCow(int row);
  bool datesMissing() const;
};

}  // namespace milk

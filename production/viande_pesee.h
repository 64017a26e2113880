#pragma once
// The weighing entry: one weighing of the animals of the meat window's selection grid, weighed
// alone or together. It works out the group's age and birth weight, the standard age nearest to
// it with its type weight and daily gain, lists the first animal's weighings and draws them
// against the standard curve; while the person types it fills the weighing figures and the two
// estimates (production/meat_calc.h). "Enregistrer" writes one weighing per animal.
#include <array>
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace production {

class Viande_Pesée : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande_Pesée";
  static constexpr const char* Title = "Kelvane - TELMARO - Croissance - Pesées - Aptitudes";
  Viande_Pesée();

  forms::Frame& Frame0;
  forms::Frame& Frame1;
  forms::Frame& Frame2;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::TextBox> TextGris0{*this, "TextGris0"};
  forms::ControlArray<forms::TextBox> TextGris1{*this, "TextGris1"};
  forms::ControlArray<forms::TextBox> TextGris2{*this, "TextGris2"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
  forms::ControlArray<forms::CommandButton> CommandPlus{*this, "CommandPlus"};
  forms::ControlArray<forms::RichTextBox> RichTextBox{*this, "RichTextBox"};
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};
  forms::ControlArray<forms::Label> LabelTitre{*this, "LabelTitre"};
  forms::ControlArray<forms::Label> Legende{*this, "Legende"};
  forms::Label& EstimationsLabel;
  forms::FlexGrid& Grid1;
  forms::Chart& Graph1;
  ui::CalendarFrame Calendar;

  // ---- window values ----------------------------------------------------------------------------
  std::int16_t AnimalCount = 0;
  std::int16_t MeanAgeDays = 0;
  float MeanBirthWeight = 0;
  std::array<double, 13> TypeWeights{};
  std::array<double, 13> TypeDailyGains{};
  std::string AgeReferenceDate;

  void Form_Load() override;
  void Combo1_Click(int index);
  void Command1_Click(int index);
  void CommandDate_Click(int index);
  void CommandCalend_Click();
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandPlus_Click(int index);
  void Grid1_KeyDown(int& keyCode, int shift);
  void MaskEdBoxDate_Change(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void TextNb_GotFocus(int index);
  void TextNb_LostFocus(int index);
  void TextNb_KeyPress(int index, int& keyAscii);

 private:
  bool loading_ = false;
  // Fills the whole window from the selection grid and the files.
  void LoadWeighingForm();
  void selectNearestTypeAge();
  void showTypeValues();
  // The weighing figures, when a total weight is typed.
  void weighingFigures();
  void weightAtTargetDate(bool fromDailyGainBox);
  void dateForTargetWeight();
};

}  // namespace production

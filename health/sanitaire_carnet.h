#pragma once
// The health booklet: for a period (the 365 days up to the reference date at first), every
// intervention dated in it, the one recorded last first, each followed by the lines of its
// prescription with the dosage as a sentence and the first days its milk and meat may be sold.
#include <string>
#include <string_view>

#include "forms/forms.h"
#include "store/slot.h"
#include "ui/calendar_frame.h"
#include "ui/print_header.h"

namespace health {

class Sanitaire_Carnet : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_Carnet";
  Sanitaire_Carnet();

  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::CommandButton& Command0;  // "Consulter"
  forms::FlexGrid& Grid1;
  forms::CommonDialog& CommonDialog1;
  ui::CalendarFrame Calendar;
  forms::MenuItem& MenuFermer;
  forms::MenuItem& MenuImpr;

  std::string PeriodStartKey, PeriodEndKey;

  void Recharge();

  void Form_Load() override;
  void Command0_Click();
  void MaskEdBoxDate_LostFocus(int index);
  void MenuFermer_Click();
  void MenuImpr_Click();

 private:
  void emptyBox(int index);
  bool inPeriod(store::Slot slot, std::string& scratch) const;  // an intervention's slot
};

// The printed booklet: every row of the grid, titles included, in the grid's own column widths,
// under the title of the period the two boxes show (sanitaire_carnet_print.cpp).
ui::PrintTable carnetPrintTable(const forms::FlexGrid& grid, const std::string& from, const std::string& to);

// The dosage of a prescription line as the booklet writes it: "5 ml /100 kg 2 fois/jr ts  5 jrs".
std::string dosageText(const std::string& qty, const std::string& unit, const std::string& per,
                       const std::string& timesPerDay, int frequencyMode, const std::string& days);

}  // namespace health

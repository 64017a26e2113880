#pragma once
// The milk register: every milk control on file, newest first (refreshed each time the window
// becomes active), the pop-up menu of a row with the deletion, the sorts and the search, the
// printout, and the selection grid "Animaux concernés" with the three entry modes that open the
// control entry.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "production/lait_grids.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"

namespace milk {

class Lait : public forms::Form {
 public:
  static constexpr const char* FormName = "Lait";
  static constexpr const char* Title = "Kelvane - TELMARO - Production Lait";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Production Lait -  ";
  Lait();

  // ---- controls -----------------------------------------------------------------------------
  forms::Label& Label1;
  forms::Label& Label2;
  forms::ControlArray<forms::MaskEdBox> MaskEdBox{*this, "MaskEdBox"};
  forms::ControlArray<forms::CommandButton> Command0{*this, "Command0"};
  forms::Frame& Frame1;
  forms::CheckBox& Check1;
  forms::FlexGrid& Grid1;
  forms::Label& Label3;
  forms::Frame& Frame2;
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
  forms::FlexGrid& Grid2;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;
  forms::CommonDialog& CommonDialog1;
  forms::FlexGrid& Grid10;  // the lots of the lot search
  forms::Timer& Timer1;
  // The search panels: 1 national number, 2 work number, 3 texts, 8 a period.
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  ui::CalendarFrame Calendar;

  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuCalcul;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlot;
  ui::RegisterPopupItems MenuFlotItems;

  // ---- window state --------------------------------------------------------------------------
  int ChosenColumn = 0;
  int WeekdayNumber = 0;
  std::string JourComplet;

  std::string JourSemaine() const;
  // The whole register from the file, newest record first; clears the entry mode.
  void RefreshMilkRegister();
  // The entry mode chosen: 0 group, 1 individual, 2 individual with the rates kept; -1 none.
  int entryMode() const;

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Grid1_DblClick();
  void Command0_Click(int index);
  void Option1_Click(int index);
  void Check1_Click();
  void Timer1_Timer();
  void MenuFlotEffacer_Click();
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotRecherche_Click();
  void MenuFlotEnsemble_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);
  void MenuImpression_Click();
  void MenuAide_Click();
  void MaskEdBoxDate_LostFocus(int index);
  void CommandDate8_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();

 private:
  void buildMenus();
  void buildSearchPanels();
  void sortRegister(bool descending);
  SearchPanelControls searchControls();
};

}  // namespace milk

#pragma once
// The meat production window: the register of the weighings of a period (newest first), the
// selection grid "  Animaux concernés" with the animals of the next weighing, the herd filter of
// the herd list, the column settings' hiding, the pop-up menu of a register row with its sorts,
// the printout and the caption clock.
#include <string>

#include "forms/forms.h"
#include "ui/search_panels.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"

namespace production {

class Viande : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande";
  static constexpr const char* Title = "Kelvane - TELMARO - Production Viande";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Production Viande -  ";
  Viande();

  // ---- controls -----------------------------------------------------------------------------
  forms::Frame& Frame1;
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
  forms::CheckBox& Check1;
  forms::Label& Label1;
  forms::Label& Label2;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::CommandButton& Command1;                                         // "Consulter"
  forms::ControlArray<forms::CommandButton> Command0{*this, "Command0"};  // "Troupeau"
  forms::CommandButton& CommandDétails;
  forms::Label& Label0;
  forms::FlexGrid& Grid1;
  forms::Label& Label3;
  forms::FlexGrid& Grid2;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;
  forms::FlexGrid& Grid1bis;
  forms::CommonDialog& CommonDialog1;
  forms::Timer& Timer1;
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::Label> LotLabel1{*this, "LotLabel1"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  forms::ListBox& ListeRecherches;
  forms::ListBox& List10;
  forms::FlexGrid& Grid10;
  ui::CalendarFrame Calendar;

  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuAffichage;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuCalcul;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlot;
  ui::RegisterPopupItems MenuFlotItems;

  // ---- window state --------------------------------------------------------------------------
  int ClickedColumn = 0;
  int WeekdayNumber = 0;
  std::string JourComplet;

  std::string JourSemaine() const;
  // Rebuilds the register from the weighing file for the period of the two period boxes.
  void RefreshMeatRegister();
  // The settings window's "OK": every column shown, then the hidden ones of `values`.
  void applyColumnSettings(const std::array<int, 19>& values);

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Option1_Click(int index);
  void Check1_Click();
  void Command1_Click();
  void Command0_Click(int index);
  void CommandDétails_Click();
  void Grid1_DblClick();
  void Grid2_MouseDown(int button, int shift, double x, double y);
  void MenuFlotFiche_Click();
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotRecherche_Click();
  void MenuFlotEnsemble_Click();
  void MenuAffichage_Click();
  void MenuImpression_Click();
  void MenuAide_Click();
  void CommandFermer_Click(int index);
  void CommandChercher_Click(int index);  // viande_search.cpp
  void MaskEdBoxDate_LostFocus(int index);
  void CommandDate_Click(int index);
  void CommandDate8_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();
  void Timer1_Timer();

 private:
  void buildMenus();
  void buildSearchFrames();  // viande_search.cpp
  ui::SearchPanelSet searchPanels();
  void sortRegister(bool descending);
};

}  // namespace production

#pragma once
// The health register: every intervention of Sanitaire/Medic.fic, the one recorded last first,
// under the user's column settings; below it the animals chosen for a new intervention, which the
// herd list fills. A double click on an intervention opens its pop-up menu (consult, delete,
// sorts, search); the menu bar leads to the booklet, the buildings, the column settings, the
// printout, the calculator, the manual and the other modules.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/search_panels.h"
#include "health/health_register.h"
#include "store/health_records.h"
#include "store/kept_file.h"
#include "store/slot_block.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"
#include "ui/print_header.h"

namespace health {

// The printed table of the rows the register grid shows (sanitaire_print.cpp).
ui::PrintTable sanitairePrintTable(const forms::FlexGrid& grid);

class Sanitaire : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire";
  static constexpr const char* Title = "Kelvane - TELMARO - Interventions sanitaires";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Registre sanitaire -  ";
  Sanitaire();

  // ---- controls -----------------------------------------------------------------------------
  forms::FlexGrid& Grid1;                // the register, 18 columns
  forms::FlexGrid& Grid2;                // the animals of a new intervention, 14 columns
  forms::Label& Label1;                  // "Nouvelle intervention - Animaux concernés :"
  forms::CommandButton& Command0;        // "Troupeau"
  forms::CommandButton& CommandDétails;  // "Détails"
  forms::Label& Label0;                  // green: every column; red: the settings apply
  forms::Frame& Frame1;
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // Ensemble, Laitier, Allaitant
  forms::CheckBox& Check1;                                             // "Sortis"
  forms::ControlArray<forms::Label> LabelDate{*this, "LabelDate"};     // " Du", " au"
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};  // 2 " Du", 3 " au"
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;  // keys of the last sort
  forms::ListBox& List10;
  // Search frames (sanitaire_search.cpp).
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::Label> LabelRecherche{*this, "LabelRecherche"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  forms::ListBox& ListeRecherches;
  forms::FlexGrid& Grid10;
  forms::Timer& Timer1;
  forms::CommonDialog& CommonDialog1;
  ui::CalendarFrame Calendar;

  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuCarnetSanitaire;
  forms::MenuItem& MenuBâtiments;
  forms::MenuItem& MenuAffichage;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuCalcul;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlot;
  ui::RegisterPopupItems MenuFlotItems;

  // ---- window state --------------------------------------------------------------------------
  int ColonneChoisie = 0;   // column of the last double-clicked cell
  int WeekdayNumber = 0;    // of the reference date, 1 Sunday .. 7 Saturday
  std::string JourComplet;  // "Lundi " .. "Dimanche "

  // ---- public methods -------------------------------------------------------------------------
  // Rebuilds the register from Medic.fic and the column settings.
  void Recharge();
  // Fills the register with the treatments in progress at the reference date instead.
  void RechargeEnCours();
  std::string JourSemaine() const;
  // Lays the animals' grid out empty; `afterHerdButton` shows "Etat (F)".
  void resetAnimalsGrid(bool afterHerdButton);
  // Applies settings saved by the settings window without reloading the rows.
  void applyColumnSettings(const SanitaireSettings& values);

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Timer1_Timer();
  void Grid1_DblClick();
  void Grid2_KeyDown(int& keyCode, int shift);
  void Grid2_MouseDown(int button, int shift, double x, double y);
  void Command0_Click();
  void CommandDétails_Click();
  void Option1_Click(int index);
  void Check1_Click();
  void CommandDate_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void MaskEdBoxDate_GotFocus(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void MaskEdBoxDate_KeyDown(int index, int& keyCode, int shift);
  void MaskEdBoxDate_KeyPress(int index, int& keyAscii);
  void MenuFlotFiche_Click();
  void MenuFlotEffacer_Click();
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotEnsemble_Click();
  void MenuFlotRecherche_Click();         // sanitaire_search.cpp
  void CommandChercher_Click(int index);  // sanitaire_search.cpp
  void CommandFermer_Click(int index);
  void CommandDate8_Click(int index);
  void MenuCarnetSanitaire_Click();
  void MenuBâtiments_Click();
  void MenuAffichage_Click();
  void MenuAide_Click();
  void MenuImpression_Click();  // sanitaire_print.cpp

 private:
  void buildMenus();
  void buildSearchFrames();  // sanitaire_search.cpp
  ui::SearchPanelSet searchPanels();
  void applyHiddenColumns();
  // Writes the records named by `recNos` into rows 1.. in that order and shades the rows.
  void fillRows(const std::vector<std::int32_t>& recNos, bool fourDigitWorkNo);
  void sortGrid(bool descending);
  // The records of the last list of treatments in progress (record n at n - 1).
  std::vector<store::MedicRecord> records_;
  // The record number of each row, top to bottom, as the last load or sort wrote them, kept while
  // the grid is at `rowsVersion_` (nothing else wrote it since): a sort then takes them from here
  // instead of reading, and so writing, every row that waits to be written.
  void keepRows(std::vector<int> recNos);
  std::vector<int> rowRecNos_;
  std::uint64_t rowsVersion_ = 0;
  // The register's slots, interventions 1..counter (see medic_), which the rows of a load, sort or
  // search are written from.
  std::shared_ptr<const store::SlotBytes> registerSlots(store::SlotBlock& counted);
  // The intervention file as the last load, sort or search read it, kept while it is unchanged:
  // a sort or a search of an unchanged register reads nothing again.
  store::KeptFile medic_{store::InterventionsFile, store::MedicRecord::SlotLength};
};

}  // namespace health

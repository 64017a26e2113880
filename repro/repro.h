#pragma once
// The reproduction register: the events of a period with their follow-up dates above the herd's
// females with their age and last event, the herd filter, the column detail toggle, the calendar
// frame, the pop-up menus of the two grids (deletion of an event, sorts) and the caption clock.
#include <cstdint>
#include <optional>
#include <string>

#include "forms/forms.h"
#include "repro/repro_register.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"
#include "ui/search_panels.h"

namespace repro {

class Repro : public forms::Form {
 public:
  static constexpr const char* FormName = "Repro";
  static constexpr const char* Title = "Kelvane - TELMARO - Reproduction";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Registre Reproduction -  ";
  Repro();

  // ---- controls -----------------------------------------------------------------------------
  forms::Label& Label1;  // "Du"
  forms::Label& Label2;  // " au"
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::CommandButton& Command1;  // "Consulter"
  forms::Frame& Frame1;
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
  forms::CheckBox& Check1;  // "Sortis"
  forms::Label& Label0;     // green, red while the settings hide a column
  forms::CommandButton& CommandDétails;
  forms::FlexGrid& Grid1;
  forms::Label& Label3;
  forms::CommandButton& Command0;  // "Troupeau"
  forms::FlexGrid& Grid2;
  forms::Timer& Timer1;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;
  forms::ListBox& List2;
  forms::ListBox& List2bis;
  forms::ListBox& List2ter;
  forms::FlexGrid& Grid1bis;
  forms::CommonDialog& CommonDialog1;
  ui::CalendarFrame Calendar;

  // The search frames and their boxes.
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::Label> LotLabel1{*this, "LotLabel1"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  forms::ListBox& ListeRecherches;
  forms::FlexGrid& Grid10;
  forms::ListBox& List10;

  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuAffichage;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuCalcul;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlot;
  forms::MenuItem& MenuFlot2;
  ui::RegisterPopupItems MenuFlotItems;
  forms::MenuItem* MenuFlotTriPlus2 = nullptr;
  forms::MenuItem* MenuFlotTriMoins2 = nullptr;
  forms::MenuItem* MenuFlotRecherche2 = nullptr;

  // ---- window state --------------------------------------------------------------------------
  int WeekdayNumber = 0;
  int ClickedColumn = 0;
  int SearchTarget = 0;  // 0 none, 1 the event register, 2 the herd status
  std::string JourComplet;
  std::string PeriodStartKey;
  std::string PeriodEndKey;

  // ---- public methods -------------------------------------------------------------------------
  // Rebuilds both grids from the files, then closes the reproduction child windows.
  void Recharge();
  bool QuietReload = false;  // the load's reload, followed by the activation's when needed
  std::string JourSemaine() const;

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Command0_Click();
  void Command1_Click();
  void CommandDétails_Click();
  void Option1_Click(int index);
  void Check1_Click();
  void CommandDate_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();
  void Timer1_Timer();
  void Grid1_DblClick();
  void Grid2_DblClick();
  void Grid2_MouseDown(int button, int shift, double x, double y);
  void MenuAffichage_Click();
  void MenuImpression_Click();  // repro_print.cpp
  void MenuAide_Click();
  void MenuFlotEffacer_Click();  // repro_deletion.cpp
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotTriPlus2_Click();
  void MenuFlotTriMoins2_Click();
  void MenuFlotEnsemble_Click();
  void MenuFlotRecherche_Click();  // repro_search.cpp
  void MenuFlotRecherche2_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);
  void CommandDate8_Click(int index);
  // The event register search and the herd status search.
  void AfficheRecherche1();
  void AfficheRecherche2();

  // Hides the event register's columns that the settings hide (the indicator turns red then).
  void applyColumnSettings(const ColumnSettings& s);
  // Gives every column of the event register its standard alignment and width.
  void standardColumns();

 private:
  // The record number of each row of the two grids as the last load or sort wrote them.
  ui::KeptRows keptEvents_, keptFemales_;
  // The animal and event files as the last load or sort read them.
  RegisterFiles files_;
  // What the load's reload was made from. The activation that follows the load shows the same
  // register without making it again while the period, the filter, the reference date and both
  // files are as the load found them.
  struct LoadedFrom {
    std::string startKey, endKey, refDate;
    Filter filter;
    LoadStamps stamps;
  };
  std::optional<LoadedFrom> loadedFrom_;
  LoadStamps loadedStamps_;  // of the last reload
  int reloadedEvents_ = 0;   // the events of the period the last reload listed
  bool unchangedSinceLoad();
  void buildMenus();
  void layoutGrid1();
  void layoutGrid2();
  void fillEventRow(int row, const EventCells& cells);
  // The double click of either grid: true when the row holds a record and the pop-up may open.
  bool gridDblClick(forms::FlexGrid& grid, int target);
  void sortGrid1(bool descending);
  void sortGrid2(bool descending);
  void closeEntryChain();
  void buildSearchFrames();
  void openSearchFrame(forms::FlexGrid& grid, bool herdGrid);
  // What the panel of the clicked column asks (the lot trimmed or as the lots grid shows it).
  ui::SearchAsked searchAsked(bool lotTrimmed);
};

}  // namespace repro

#pragma once
// The animal register window: the herd in a 35-column grid with its herd-type and "Sortis"
// filters, the user's hidden columns, the pop-up menu of a listed animal with the column sorts,
// the search panels' boxes and date boxes with their calendar frame, and the caption clock.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/animal_list.h"
#include "store/address_books.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"
#include "ui/search_panels.h"
#include "ui/sorted_list_sort.h"

namespace herd {

class Identification : public forms::Form {
 public:
  static constexpr const char* FormName = "Identification";
  static constexpr const char* Title = "Kelvane - TELMARO -  Registre d'Identification des animaux";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Registre d'Identification des animaux  -  ";
  Identification();

  // ---- controls -----------------------------------------------------------------------------
  forms::FlexGrid& Grid1;
  forms::Frame& Frame1;
  forms::CheckBox& Check1;                                             // "Sortis"
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // Ensemble, Laitier, Allaitant
  forms::CommandButton& CommandEns;                                    // "Ensemble du Troupeau"
  forms::CommandButton& CommandDétails;                                // "Détails"
  forms::Label& Label0;  // green, red while the user's hidden columns apply
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;  // keys of the last column sort
  forms::ListBox& List10;
  forms::Timer& Timer1;
  forms::CommonDialog& CommonDialog1;
  forms::FlexGrid& Grid1bis;

  // Search panels and their boxes.
  ui::SearchPanels Search;
  forms::ControlArray<forms::Frame>& FrameRecherche = Search.FrameRecherche;
  forms::ControlArray<forms::CommandButton>& CommandChercher = Search.CommandChercher;
  forms::ControlArray<forms::CommandButton>& CommandFermer = Search.CommandFermer;
  forms::ControlArray<forms::TextBox>& Text = Search.Text;
  forms::ControlArray<forms::TextBox>& TextNb = Search.TextNb;
  forms::ControlArray<forms::MaskEdBox>& MaskEdBoxDate = Search.MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton>& CommandDate8 = Search.CommandDate8;
  forms::ListBox& ListeRecherches = Search.ListeRecherches;
  forms::FlexGrid& Grid10 = Search.Grid10;

  ui::CalendarFrame Calendar;  // FrameCalendrier, MonthView, MonthViewCommand, CommandCalend

  // Menus.
  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuNotification;
  forms::MenuItem& MenuEntrée;
  forms::MenuItem& MenuEtatTroupeau;
  forms::MenuItem& MenuAgenda;
  forms::MenuItem& MenuAffichage;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuCalcul;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlot;
  forms::MenuItem* MenuFlotConsEntrée = nullptr;
  forms::MenuItem* MenuFlotConsCarrière = nullptr;
  forms::MenuItem* MenuFlotEnrSortie = nullptr;
  forms::MenuItem* MenuFlotConsSortie = nullptr;
  forms::MenuItem* MenuFlotEffacer = nullptr;
  ui::PopupSortItems MenuTitresSorts;  // "Tri croissant" ... "Ensemble du Troupeau"

  // ---- window state --------------------------------------------------------------------------
  int SearchColumn = 0;     // column of the last double-clicked cell
  int WeekdayNumber = 0;    // of the reference date, 1 Sunday .. 7 Saturday
  std::string JourComplet;  // "Lundi " .. "Dimanche "

  // ---- public methods -------------------------------------------------------------------------
  // Reloads the grid with the animals the herd filter and the "Sortis" box let through.
  void Recharge();
  // Abbreviation of the window's weekday number: "Dim" .. "Sam"; "" otherwise.
  std::string JourSemaine() const;

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Check1_Click();
  void Option1_Click(int index);
  void CommandDétails_Click();
  void CommandEns_Click();
  void Grid1_DblClick();
  void Timer1_Timer();
  void MenuAffichage_Click();
  void MenuEntrée_Click();
  void MenuNotification_Click();
  void MenuEtatTroupeau_Click();
  void MenuAgenda_Click();
  void MenuImpression_Click();  // identification_print.cpp
  void MenuAide_Click();
  void MenuFlotEffacer_Click();  // identification_deletion.cpp
  void MenuFlotConsEntrée_Click();
  void MenuFlotConsCarrière_Click();
  void MenuFlotEnrSortie_Click();
  void MenuFlotConsSortie_Click();
  void MenuTitresTriPlus_Click();
  void MenuTitresTriMoins_Click();
  void MenuTitresEnsemble_Click();
  void MenuTitresRecherche_Click();
  void CommandChercher_Click(int index);  // identification_search.cpp
  void CommandFermer_Click(int index);
  void CommandDate8_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();

  // Applies column settings saved by the settings window to the grid, without reloading it.
  void applyColumnSettings(const std::array<int, ui::IdentSettingsCount + 1>& values);

 private:
  // The files of the last load or sort, kept while they stay unchanged on disk.
  ui::AnimalListRecords records_;
  // The animal number of each row as the last load or sort wrote them.
  ui::KeptRows keptRows_;
  void buildMenus();
  // Clears the grid, gives every column its default width and writes the titles.
  void resetGrid();
  // Applies the settings file's hidden columns (the marker turns red when one is hidden).
  void applyHiddenColumns();
  void sortGrid(bool descending);
  // Closes the register's entry, exit, notification and pedigree windows, ignoring errors, then
  // shows `window` afresh.
  void openSecondary(const char* window);
};

}  // namespace herd

#pragma once
// What the herd list and the two lot lists share: the register's 35 columns under the lot list
// column settings (MvtsParamètres.fic), rows 1, 3, 5... shaded, the pop-up menu of a
// double-clicked cell (entry record, sorts, search panels), searches over the whole animal file,
// the caption clock, and the closing of the entry record the window opened.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/animal_list.h"
#include "ui/search_panels.h"

namespace movements {

class AnimalListWindow : public forms::Form {
 public:
  AnimalListWindow(const char* name, const ui::SearchPanelLayout& panels);

  // ---- controls -----------------------------------------------------------------------------
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;  // the listed animals, increasing animal number (item data)
  forms::ListBox& List1;  // keys of the last column sort, in the order the sort gives them
  forms::Timer& Timer1;
  ui::SearchPanels Search;
  forms::ControlArray<forms::MaskEdBox>& MaskEdBoxDate = Search.MaskEdBoxDate;

  forms::MenuItem& MenuFlot;
  forms::MenuItem* MenuFlotConsEntrée = nullptr;
  forms::MenuItem* MenuFlotConsSortie = nullptr;
  forms::MenuItem* MenuTitresTriPlus = nullptr;
  forms::MenuItem* MenuTitresTriMoins = nullptr;
  forms::MenuItem* MenuTitresRecherche = nullptr;

  // ---- window state --------------------------------------------------------------------------
  int m_ChosenColumn = 0;  // column of the last double-clicked cell
  int WeekdayNumber = 0;
  std::string JourComplet;

  std::string JourSemaine() const;

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Unload(int& cancel) override;
  void Timer1_Timer();
  void Grid1_DblClick();
  void MenuFlotConsEntrée_Click();
  void MenuTitresTriPlus_Click();
  void MenuTitresTriMoins_Click();
  void MenuTitresRecherche_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);

 protected:
  // The title the clock writes before the weekday.
  virtual std::string clockTitle() const = 0;
  // Weekday, columns and settings, as every load begins.
  void startLoad();
  // Lists `animals` (given in increasing order: the highest comes first), each row written from
  // the records of this load when it is first shown, read or sorted; shades rows 1, 3, 5... and
  // puts the current cell on row 1, column 1.
  void fillRows(const std::vector<int>& animals, bool fourDigitWorkNo);
  // Every data row white on black text, then rows 1, 3, 5... shaded.
  static void repaintRows(forms::FlexGrid& grid);
  ui::AnimalListRecords records_;
  // The animal whose entry record the window opened last (the entry record, once saved, leaves
  // no current animal behind).
  int entryAnimal_ = 0;

 private:
  void setUpColumns();
  void sortGrid(bool descending);
};

}  // namespace movements

#pragma once
// The list of the agenda entries of the days selected in a month of the year planner, and its
// printout. The planner fills the list (planner_actions.h); the window prepares its columns,
// prints and closes.
#include "forms/forms.h"
#include "ui/print_header.h"

namespace app {

class Agenda_Grille : public forms::Form {
 public:
  static constexpr const char* FormName = "Agenda_Grille";
  static constexpr int Columns = 7;
  Agenda_Grille();

  forms::FlexGrid& GridAgenda;
  forms::FlexGrid& GridAgenda_bis;  // the print copy, never shown
  forms::CommonDialog& CommonDialog1;
  forms::MenuItem& MenuFermer;
  forms::MenuItem& MenuImpression;

  void Form_Load() override;
  void MenuFermer_Click();
  void MenuImpression_Click();

  // The print table of the list: columns 1 to 6 with their widths and titles, every row of the
  // list cut to the characters its column prints.
  ui::PrintTable printTable();
};

// The columns' layout of the list and of its print copy: alignment, widths and titles.
void setUpDayListColumns(forms::FlexGrid& grid);
// Characters a column prints: the whole part of its width / 100 * 1.2.
int printedChars(int width);

}  // namespace app

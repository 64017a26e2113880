#pragma once
// The grids of the milk windows, each described by its table of columns: the register of the
// controls (`Lait.Grid1`) and the herd rows of the cows in lactation (shared by the list
// `Lait_ListeTroupeau.Grid1` and the selection `Lait.Grid2`, whose rows are copies of the list's).
#include <optional>
#include <string>

#include "forms/grid.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/milk_records.h"
#include "ui/grid_columns.h"
#include "ui/sorted_list_sort.h"

namespace milk {

// The register's columns, one entry per grid column (column 0, hidden, holds the record number):
// what each shows of a control, how it sorts, its search panel and its print column.
ui::GridColumns<store::MilkControlRecord> registerColumns();

// Empties the register grid: 2 rows, titles, widths and alignments.
void resetRegisterGrid(forms::FlexGrid& grid);
// The cells of one control.
void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MilkControlRecord& r);

// One row of a herd grid: cow `n` with her animal record and her state, her newest control
// (null when she has none), on the reference date `refDate`.
struct HerdRow {
  int n;
  const store::AnimalRecord& animal;
  const store::EtatRecord& state;
  const store::MilkControlRecord* control;
  const std::string& refDate;
};
// The herd grid's columns, one entry per grid column (column 0, hidden, holds the animal number).
ui::GridColumns<HerdRow> herdColumns();
// The herd grid's columns read or marked by name: the follow-up reads the list's chosen row, the
// control entry and the register the selection's rows; the days in milk and the treatment dates
// turn red.
enum HerdColumn : int {
  HerdAnimalNo = 0,
  HerdNationalNo = 1,
  HerdWorkNo = 2,
  HerdName = 3,
  HerdAge = 4,
  HerdLot = 5,
  HerdCalving = 6,
  HerdLactationNo = 7,
  HerdDaysInMilk = 8,
  HerdHealthDate = 10,
  HerdWithdrawalEnd = 11,
};

// Empties a herd grid: 2 rows, the titles and widths.
void resetHerdGrid(forms::FlexGrid& grid);
// The cells of one cow.
void fillHerdRow(forms::FlexGrid& grid, int row, const HerdRow& cow);

// The herd's planned lactation length in days (value 7 of the herd reference values).
double lactationDays();

}  // namespace milk

#include <functional>

#include "forms/forms.h"

namespace milk {

// The search panels both milk windows carry: 1 the national number, 2 the work number, 3 a name,
// 8 a period with its calendar buttons, 10 the lots grid.
struct SearchPanelControls {
  forms::ControlArray<forms::Frame>& frames;
  forms::ControlArray<forms::TextBox>& text;
  forms::ControlArray<forms::TextBox>& textNb;
  forms::ControlArray<forms::MaskEdBox>& dates;
  forms::ControlArray<forms::CommandButton>& calendarButtons;
  forms::ControlArray<forms::CommandButton>& search;
  forms::ControlArray<forms::CommandButton>& close;
  forms::FlexGrid& lots;
};
struct SearchPanelHandlers {
  std::function<void(int)> search, close, dateLeft, calendar;
};
void buildSearchPanels(forms::Form& form, const SearchPanelControls& c, const SearchPanelHandlers& h);
// Opens the panel of a column: `panel` 1, 2, 3, 8 or 10, captioned `caption` (panels 1, 3 and 8).
void openSearchPanel(const SearchPanelControls& c, int panel, const std::string& caption);
// The check of the panel before a search; false when the entry was refused (and said).
bool searchPanelCheck(const SearchPanelControls& c, int panel);
// A period box left: the date tested, then a start after the end refused with `title`.
void periodBoxLeft(forms::ControlArray<forms::MaskEdBox>& dates, int index, const char* title);

}  // namespace milk

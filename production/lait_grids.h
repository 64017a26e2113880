#pragma once
// The grids of the milk windows: the register of the controls (21 columns, `Lait.Grid1`) and the
// herd rows of the cows in lactation (23 columns, shared by the list `Lait_ListeTroupeau.Grid1`
// and the selection `Lait.Grid2`, whose rows are copies of the list's).
#include <optional>
#include <string>

#include "forms/grid.h"
#include "store/milk_records.h"
#include "ui/sorted_list_sort.h"

namespace milk {

inline constexpr int RegisterCols = 21;
inline constexpr int HerdCols = 23;

// Empties the register grid: 2 rows, titles, widths and alignments.
void resetRegisterGrid(forms::FlexGrid& grid);
// The 21 cells of one control.
void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MilkControlRecord& r);
// The key of register column `col` for a sort; absent for a date column without a date.
ui::SortKey registerSortKey(int col, const store::MilkControlRecord& r);

// Empties a herd grid: 2 rows, the 23 titles and widths.
void resetHerdGrid(forms::FlexGrid& grid);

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
// "Recherche" on `column` of `grid`: its title cell becomes current and the columns both windows
// search alike open their panel (1 "N° national", 2 the work number, 3 "Nom", 5 the lots); false
// for any other column, whose panel the window opens itself.
bool openColumnSearch(const SearchPanelControls& c, forms::FlexGrid& grid, int column);
// The check of the panel before a search; false when the entry was refused (and said).
bool searchPanelCheck(const SearchPanelControls& c, int panel);
// A period box left: the date tested, then a start after the end refused with `title`.
void periodBoxLeft(forms::ControlArray<forms::MaskEdBox>& dates, int index, const char* title);

}  // namespace milk

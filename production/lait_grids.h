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

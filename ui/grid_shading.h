#pragma once
// Alternate data rows of a grid are shaded pale yellow, cell by cell over every column.
#include "forms/grid.h"

namespace ui {

inline constexpr forms::Color ShadeColour = forms::RGB(255, 255, 225);

// Shades one row, every column.
void GridRowShading(forms::FlexGrid& grid, int row);
// Shades firstRow, firstRow + 2, ... up to the last row.
void ShadeAlternateRows(forms::FlexGrid& grid, int firstRow);
// After rows moved (a sort, rows added): every data row painted white with black text again,
// then rows 1, 3, 5, ... shaded (the herd lists and the selection grids of the production modules).
void ReshadeAlternateRows(forms::FlexGrid& grid);

}  // namespace ui

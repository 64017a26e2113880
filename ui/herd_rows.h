#pragma once
// Herd lists of the production modules: the farmer selects a run of rows in the list and presses
// the right mouse button; the selected animals are appended to the module window's selection
// grid, from which the module's entry window takes the animals of the next entry.
#include "forms/grid.h"

namespace ui {

// Copies the rows selected in `list` into `target`, cell by cell over the first `cols` columns
// (the hidden ones included; 0 = every column the two grids share).
// - The selection is collapsed to the row where it ends, column 0 current, as the right click
//   leaves it. Nothing is copied when that row is the title row or holds no animal number in
//   column 0.
// - The rows between the two ends are copied top to bottom, whichever way the selection was made.
// - Column 0 holds the animal number: an animal already in `target` is not added again.
// - The first copied row fills the one empty row the module window leaves after emptying the
//   grid (2 rows, row 1 column 0 reading 0); every other row goes into a new last row.
// - Afterwards `target` is painted white with black text, rows 1, 3, 5, ... shaded, and its
//   last row is the current row.
// Returns the number of rows added to `target`.
int CopyHerdRows(forms::FlexGrid& list, forms::FlexGrid& target, int cols = 0);

}  // namespace ui

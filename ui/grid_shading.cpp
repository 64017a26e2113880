#include "ui/grid_shading.h"

namespace ui {

void GridRowShading(forms::FlexGrid& grid, int row) {
  for (int c = 0; c < grid.cols(); ++c) grid.setCellBack(row, c, ShadeColour);
}

void ShadeAlternateRows(forms::FlexGrid& grid, int firstRow) {
  // Shaded as each row is first needed, so that a register whose rows wait to be written keeps
  // them waiting.
  if (firstRow < 0 || firstRow >= grid.rows()) return;
  grid.deferRows(firstRow, grid.rows() - 1, [&grid, firstRow](int r) {
    if ((r - firstRow) % 2 == 0) GridRowShading(grid, r);
  });
}

void ReshadeAlternateRows(forms::FlexGrid& grid) {
  constexpr forms::Color White = forms::RGB(255, 255, 255);
  constexpr forms::Color Black = forms::RGB(0, 0, 0);
  // As each row is next needed, so that rows still waiting to be written keep waiting.
  grid.deferRows(grid.fixedRows, grid.rows() - 1, [&grid](int r) {
    for (int c = 0; c < grid.cols(); ++c) {
      grid.setCellBack(r, c, White);
      grid.setCellFore(r, c, Black);
    }
  });
  ShadeAlternateRows(grid, 1);
}

}  // namespace ui

#include "ui/grid_shading.h"

namespace ui {

void GridRowShading(forms::FlexGrid& grid, int row) {
  for (int c = 0; c < grid.cols(); ++c) grid.setCellBack(row, c, ShadeColour);
}

void shadeAlternateRows(forms::FlexGrid& grid, int firstRow) {
  for (int r = firstRow; r < grid.rows(); r += 2) GridRowShading(grid, r);
}

}  // namespace ui

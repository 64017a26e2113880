/*
 * Appends selected list rows to another grid, using the number in column 0 both to recognise
 * usable rows and to skip duplicates, then repaints the target.
 */
#include "ui/herd_rows.h"

#include <algorithm>
#include <set>

#include "base/convert.h"
#include "ui/grid_shading.h"

namespace ui {

namespace {

std::int32_t AnimalNo(const forms::FlexGrid& grid, int row) {
  return base::valAs<std::int32_t>(grid.textMatrix(row, 0));
}

}  // namespace

int CopyHerdRows(forms::FlexGrid& list, forms::FlexGrid& target, int cols) {
  // Both ends are read first, because moving the current row below collapses the selection.
  const int anchor = list.row();
  const int end = list.rowSel();
  list.setRow(end);
  list.setCol(0);
  if (end < list.fixedRows || base::trim(list.textMatrix(end, 0)).empty()) return 0;
  const int width =
      cols > 0 ? std::min({cols, list.cols(), target.cols()}) : std::min(list.cols(), target.cols());

  std::set<std::int32_t> present;
  for (int r = target.fixedRows; r < target.rows(); ++r) {
    const std::int32_t n = AnimalNo(target, r);
    if (n != 0) present.insert(n);
  }

  int added = 0;
  for (int r = std::min(anchor, end); r <= std::max(anchor, end); ++r) {
    if (r < list.fixedRows) continue;
    const std::int32_t n = AnimalNo(list, r);
    // The insert also records the number, so an animal selected twice is added once.
    if (n == 0 || !present.insert(n).second) continue;
    int into;
    // Once row 1 holds a number this test fails, and the next animal goes to row 2 of a grid grown
    // to 3.
    if (target.rows() == 2 && AnimalNo(target, 1) == 0) {
      into = 1;
    } else {
      into = target.rows();
      target.setRows(into + 1);
    }
    for (int c = 0; c < width; ++c) target.setTextMatrix(into, c, list.textMatrix(r, c));
    ++added;
  }
  ReshadeAlternateRows(target);
  target.setRow(target.rows() - 1);
  return added;
}

}  // namespace ui

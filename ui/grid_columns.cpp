/*
 * Turns a grid into a print table from two parallel lists, one giving titles and widths, the other
 * the grid column behind each.
 */
#include "ui/grid_columns.h"

namespace ui {

PrintTable PrintedColumns(const forms::FlexGrid& grid, std::span<const ColumnPrint> prints,
                          std::span<const int> sources) {
  PrintTable t;
  std::vector<std::string> titles;
  for (const ColumnPrint& p : prints) {
    t.widths.push_back(p.width);
    titles.emplace_back(p.title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(sources.size());
    // A source beyond the grid's last column yields an empty text, so later cells stay under their
    // titles.
    for (const int source : sources)
      row.push_back(source < grid.cols() ? grid.textMatrix(r, source) : std::string());
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace ui

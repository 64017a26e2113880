// "Impression" of the health booklet: the grid as it shows, titles and hidden columns included,
// as a ruled table in Arial on landscape pages, under the farm line and the booklet's period.
#include "health/sanitaire_carnet.h"
#include "ui/print_header.h"

namespace health {

namespace {}  // namespace

ui::PrintTable carnetPrintTable(const forms::FlexGrid& grid, const std::string& from, const std::string& to) {
  ui::PrintTable t;
  t.title = "Carnet Sanitaire     -  Du  " + from + "  au  " + to;
  t.tableWidth = grid.width();
  t.fontName = "Arial";
  // A product or a dosage wider than its column is printed whole from the column's edge.
  t.wideCellsFromEdge = true;
  for (int c = 0; c < grid.cols(); ++c) t.widths.push_back(grid.colWidth(c));
  for (int r = 0; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(static_cast<std::size_t>(grid.cols()));
    for (int c = 0; c < grid.cols(); ++c) row.push_back(grid.textMatrix(r, c));
    t.rows.push_back(std::move(row));
  }
  return t;
}

void Sanitaire_Carnet::MenuImpr_Click() {
  ui::PrintTable t = carnetPrintTable(Grid1, MaskEdBoxDate(0).text(), MaskEdBoxDate(1).text());
  t.farmLine = ui::FarmLine();
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace health

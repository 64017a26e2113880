// "Impression": the event register as the grid shows it, as a ruled table of its printed columns
// on landscape pages under the farm line and the title with the reference date.
#include <algorithm>

#include "repro/repro.h"
#include "session/program.h"
#include "ui/grid_columns.h"
#include "ui/print_header.h"

namespace repro {

namespace {

constexpr int kTableWidth = 13335;  // the print copy's width

}  // namespace

void Repro::MenuImpression_Click() {
  // The printed columns of the register as its table gives them; the print copy holds them.
  ui::PrintTable t = ui::PrintedColumns(Grid1, eventColumns());
  t.tableWidth = kTableWidth;
  const auto cols = static_cast<int>(t.widths.size());
  Grid1bis.clear();
  Grid1bis.setCols(cols);
  Grid1bis.setRows(std::max(2, Grid1.rows()));
  for (int c = 0; c < cols; ++c) Grid1bis.setColWidth(c, t.widths[static_cast<std::size_t>(c)]);
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    for (int c = 0; c < cols; ++c)
      Grid1bis.setTextMatrix(static_cast<int>(r), c, t.rows[r][static_cast<std::size_t>(c)]);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Reproduction     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace repro

// "Impression" of the meat register: the rows the grid shows, in their order, as a ruled table of
// the print columns of the register's table under the heading of every register; the columns the
// settings hide are left out.
#include <vector>

#include "production/meat_grid.h"
#include "production/viande.h"
#include "session/program.h"
#include "ui/grid_columns.h"

namespace production {

namespace {

constexpr int PrintWidth = 15345;  // the total the printed columns' shares are taken of

}  // namespace

ui::PrintTable meatPrintTable(const forms::FlexGrid& grid, const MeatSettings& settings) {
  const ui::GridColumns<MeatRow> columns = meatColumns();
  std::vector<ui::ColumnPrint> prints;
  std::vector<int> sources;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (!columns[c].print.title) continue;
    ui::ColumnPrint print = columns[c].print;
    // The national number is always printed; a column whose settings value is 0 is not.
    if (c != MeatNationalNo && ui::HidesColumn(settings, 1, MeatSettingsColumns, static_cast<int>(c)))
      print.width = 0;
    prints.push_back(print);
    sources.push_back(static_cast<int>(c));
  }
  ui::PrintTable t = ui::PrintedColumns(grid, prints, sources);
  t.tableWidth = PrintWidth;
  for (std::size_t r = 1; r < t.rows.size(); ++r)
    for (std::size_t c = 0; c < prints.size(); ++c)
      if (prints[c].width == 0) t.rows[r][c].clear();
  return t;
}

void Viande::MenuImpression_Click() {
  ui::PrintTable t = meatPrintTable(Grid1, readMeatSettings());
  t.farmLine = ui::FarmLine();
  t.title = "Registre Production de viande     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace production

// "Impression" of the health register: the rows the grid shows, in their order, as a ruled table
// of the print columns of the register's table under the heading of every register.
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "session/program.h"
#include "ui/grid_columns.h"
#include "ui/print_header.h"

namespace health {

namespace {

constexpr int kTableWidth = 15405;  // the total the printed columns' shares are taken of

}  // namespace

ui::PrintTable sanitairePrintTable(const forms::FlexGrid& grid) {
  ui::PrintTable t = ui::PrintedColumns(grid, registerColumns(false));
  t.tableWidth = kTableWidth;
  return t;
}

void Sanitaire::MenuImpression_Click() {
  ui::PrintTable t = sanitairePrintTable(Grid1);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Sanitaire     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace health

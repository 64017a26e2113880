// The printouts of the milk windows: the register of the controls and the list of the cows in
// lactation, each printed from its grid as the window shows it (rows in the grid's order), in the
// print columns of its table.
#include "production/lait.h"
#include "production/lait_grids.h"
#include "production/lait_liste_troupeau.h"
#include "session/program.h"
#include "ui/grid_columns.h"
#include "ui/print_header.h"

namespace milk {

namespace {

constexpr int PrintWidth = 14685;  // the total the printed columns' shares are taken of

}  // namespace

void Lait::MenuImpression_Click() {
  ui::PrintTable t = ui::PrintedColumns(Grid1, registerColumns());
  t.tableWidth = PrintWidth;
  t.farmLine = ui::FarmLine();
  t.title = "Registre Laitier     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

void Lait_ListeTroupeau::MenuImpression_Click() {
  ui::PrintTable t = ui::PrintedColumns(Grid1, herdColumns());
  t.tableWidth = PrintWidth;
  t.farmLine = ui::FarmLine();
  t.title = "Animaux en lactation     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

}  // namespace milk

// The printouts of the milk windows: the register of the controls and the list of the cows in
// lactation, each printed from its grid as the window shows it (rows in the grid's order).
#include <vector>

#include "production/lait.h"
#include "production/lait_liste_troupeau.h"
#include "session/program.h"
#include "ui/print_header.h"

namespace milk {

namespace {

struct PrintColumn {
  const char* title;
  int source;  // column of the window's grid
  int width;   // nominal width, twips
};

ui::PrintTable printTable(const forms::FlexGrid& grid, const std::vector<PrintColumn>& columns) {
  ui::PrintTable t;
  t.tableWidth = 14685;
  std::vector<std::string> titles;
  for (const auto& c : columns) {
    t.widths.push_back(c.width);
    titles.push_back(c.title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(columns.size());
    for (const auto& c : columns) {
      // Whole: the printed table widens a column to hold its texts.
      row.push_back(c.source < grid.cols() ? grid.textMatrix(r, c.source) : std::string());
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

const std::vector<PrintColumn> RegisterPrint{{"     N° NATIONAL", 1, 1500},
                                             {"TRAV", 2, 600},
                                             {"          NOM", 3, 1500},
                                             {"          LOT", 5, 1500},
                                             {"   VELAGE", 6, 1000},
                                             {"LAC", 7, 400},
                                             {"DUR", 8, 400},
                                             {"  SANITAIRE", 9, 1000},
                                             {"CTR", 10, 400},
                                             {"    DATE", 11, 1000},
                                             {" /J", 12, 400},
                                             {"TB", 13, 400},
                                             {"TP", 14, 400},
                                             {" G", 15, 400},
                                             {" C", 16, 400},
                                             {" S", 17, 400},
                                             {" L", 18, 400},
                                             {"  I", 19, 400},
                                             {"                  Observation", 20, 3100}};

const std::vector<PrintColumn> HerdPrint{{"     N° NATIONAL", 1, 1500},
                                         {"TRAV", 2, 600},
                                         {"          NOM", 3, 1500},
                                         {"  AGE", 4, 600},
                                         {"          LOT", 5, 1500},
                                         {"   VELAGE", 6, 1000},
                                         {"LAC", 7, 400},
                                         {"JOURS", 8, 500},
                                         {"  SANITAIRE", 9, 1000},
                                         {"  FIN SANIT", 11, 1000},
                                         {"CTR", 12, 400},
                                         {"    DATE", 13, 1000},
                                         {" /J", 14, 400},
                                         {"TB", 15, 400},
                                         {"TP", 16, 400},
                                         {" C", 18, 400},
                                         {"         Observation", 22, 1800}};

}  // namespace

void Lait::MenuImpression_Click() {
  ui::PrintTable t = printTable(Grid1, RegisterPrint);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Laitier     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

void Lait_ListeTroupeau::MenuImpression_Click() {
  ui::PrintTable t = printTable(Grid1, HerdPrint);
  t.farmLine = ui::FarmLine();
  t.title = "Animaux en lactation     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

}  // namespace milk

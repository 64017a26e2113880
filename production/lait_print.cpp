// The printouts of the milk windows: the register of the controls and the list of the cows in
// lactation, each printed from its grid as the window shows it (rows in the grid's order).
#include <cmath>
#include <vector>

#include "base/codepage.h"
#include "base/convert.h"
#include "production/lait.h"
#include "production/lait_liste_troupeau.h"
#include "session/program.h"
#include "ui/print_header.h"

namespace milk {

namespace {

struct PrintColumn {
  const char* title;
  int source;    // column of the window's grid
  int width;     // nominal width, twips
  bool number;   // a number is printed whole, never cut
};

// Characters a column keeps of a text: the whole part of width / 100 x 1.2.
std::size_t kept(int width) {
  return static_cast<std::size_t>(std::floor(static_cast<double>(width) / 100.0 * 1.2));
}

ui::PrintTable printTable(const forms::FlexGrid& grid, const std::vector<PrintColumn>& columns,
                          double rulesEnd) {
  ui::PrintTable t;
  t.tableWidth = 14685;
  t.rulesEnd = rulesEnd;
  std::vector<std::string> titles;
  for (const auto& c : columns) {
    t.widths.push_back(c.width);
    titles.push_back(c.title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    for (const auto& c : columns) {
      const std::string& text = c.source < grid.cols() ? grid.textMatrix(r, c.source) : std::string();
      row.push_back(c.number ? text : base::leftChars(text, kept(c.width)));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

const std::vector<PrintColumn> RegisterPrint{
    {"     N° NATIONAL", 1, 1500, false}, {"TRAV", 2, 600, true},     {"          NOM", 3, 1500, false},
    {"          LOT", 5, 1500, false},    {"   VELAGE", 6, 1000, false}, {"LAC", 7, 400, true},
    {"DUR", 8, 400, true},                {"  SANITAIRE", 9, 1000, false}, {"CTR", 10, 400, true},
    {"    DATE", 11, 1000, false},        {" /J", 12, 400, true},     {"TB", 13, 400, true},
    {"TP", 14, 400, true},                {" G", 15, 400, true},      {" C", 16, 400, true},
    {" S", 17, 400, true},                {" L", 18, 400, true},      {"  I", 19, 400, true},
    {"                  Observation", 20, 3100, false}};

const std::vector<PrintColumn> HerdPrint{
    {"     N° NATIONAL", 1, 1500, false}, {"TRAV", 2, 600, true},       {"          NOM", 3, 1500, false},
    {"  AGE", 4, 600, false},             {"          LOT", 5, 1500, false}, {"   VELAGE", 6, 1000, false},
    {"LAC", 7, 400, true},                {"JOURS", 8, 500, true},      {"  SANITAIRE", 9, 1000, false},
    {"  FIN SANIT", 11, 1000, false},     {"CTR", 12, 400, true},       {"    DATE", 13, 1000, false},
    {" /J", 14, 400, true},               {"TB", 15, 400, true},        {"TP", 16, 400, true},
    {" C", 18, 400, true},                {"         Observation", 22, 1800, false}};

}  // namespace

void Lait::MenuImpression_Click() {
  ui::PrintTable t = printTable(Grid1, RegisterPrint, 16000);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Laitier     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

void Lait_ListeTroupeau::MenuImpression_Click() {
  ui::PrintTable t = printTable(Grid1, HerdPrint, 16100);
  t.farmLine = ui::FarmLine();
  t.title = "Animaux en lactation     - " + session::g_RefDate;
  (void)ui::GridPrintout(CommonDialog1, t);  // a cancel or a printer failure prints nothing, silently
}

}  // namespace milk

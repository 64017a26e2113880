// "Impression" of the health register: the rows the grid shows, in their order, as a ruled table
// of 16 columns under the heading of every register.
#include <array>

#include "health/sanitaire.h"
#include "session/program.h"
#include "ui/print_header.h"

namespace health {

namespace {

struct PrintColumn {
  const char* title;
  int source;  // column of the register grid
  int width;   // layout width, twips
};

constexpr std::array<PrintColumn, 16> kColumns{{
    {"     N° NATIONAL", 2, 1500},
    {"TRAV", 3, 600},
    {"          NOM", 4, 1500},
    {"          LOT", 5, 1500},
    {"DATE INTER", 6, 1000},
    {"     INTERVENTION", 7, 1500},
    {"ANA", 8, 400},
    {"ORD", 9, 400},
    {"         OBSERVATION", 10, 2000},
    {"DEB. TRAIT.", 11, 1000},
    {" FIN TRAIT.", 12, 1000},
    {"RAPP", 13, 500},
    {"LAIT", 14, 500},
    {"TRAI", 15, 500},
    {"VIAN", 16, 500},
    {"     NOM INTER", 17, 1500},
}};

constexpr int kTableWidth = 15405;

}  // namespace

ui::PrintTable sanitairePrintTable(const forms::FlexGrid& grid) {
  ui::PrintTable t;
  t.tableWidth = kTableWidth;
  std::vector<std::string> titles;
  for (const auto& c : kColumns) {
    t.widths.push_back(c.width);
    titles.push_back(c.title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(kColumns.size());
    for (const auto& c : kColumns) row.push_back(grid.textMatrix(r, c.source));
    t.rows.push_back(std::move(row));
  }
  return t;
}

void Sanitaire::MenuImpression_Click() {
  ui::PrintTable t = sanitairePrintTable(Grid1);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Sanitaire     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace health

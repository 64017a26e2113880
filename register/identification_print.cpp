#include "register/identification_print.h"

#include <array>

#include "session/program.h"
#include "register/identification.h"
#include "base/codepage.h"

namespace herd {

namespace {

struct RegisterColumn {
  const char* title;
  int source;  // column of the register grid
  int width;
  int kept;    // characters kept
};

constexpr std::array<RegisterColumn, 14> kColumns{{
    {"     N° NATIONAL", 1, 1500, 18},
    {"TRAV", 2, 600, 7},
    {"        NOM", 3, 1500, 18},
    {"SEXE", 4, 500, 6},
    {"RACE", 5, 500, 2},
    {"     CATEGORIE", 6, 1500, 18},
    {"     N° MERE", 7, 1500, 18},
    {"     NOM MERE", 8, 1500, 18},
    {"     NOM PERE", 11, 1500, 18},
    {"L/Al", 14, 500, 4},
    {"            LOT", 16, 1500, 18},
    {"", 19, 400, 1},
    {"   ENTREE", 20, 1000, 12},
    {"NAISSANCE", 23, 1000, 12},
}};

constexpr int kTableWidth = 14685;
constexpr double kRulesEnd = 15200;

}  // namespace

ui::PrintTable identificationPrintTable(const forms::FlexGrid& grid) {
  ui::PrintTable t;
  t.tableWidth = kTableWidth;
  t.rulesEnd = kRulesEnd;
  std::vector<std::string> titles;
  for (const auto& c : kColumns) {
    t.widths.push_back(c.width);
    titles.push_back(c.title);
  }
  t.rows.reserve(static_cast<std::size_t>(std::max(1, grid.rows())));
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(kColumns.size());
    for (const auto& c : kColumns)
      row.push_back(c.source < grid.cols()
                        ? base::leftChars(grid.textMatrix(r, c.source), static_cast<std::size_t>(c.kept))
                        : std::string());
    t.rows.push_back(std::move(row));
  }
  return t;
}

void Identification::MenuImpression_Click() {
  Identification& window = *this;
  ui::PrintTable t = identificationPrintTable(window.Grid1);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Identification     - " + session::g_RefDate;
  ui::GridPrintout(window.CommonDialog1, t);
}

}  // namespace herd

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
  int code;  // characters kept of a label that begins with its code; 0: the text whole
};

// Texts are printed whole, as far as the page holds them; the breed and the entry cause print
// the code their labels begin with ("38 Charolaise" prints "38", "N  Entrée Naissance" "N").
constexpr std::array<RegisterColumn, 14> kColumns{{
    {"     N° NATIONAL", 1, 1500, 0},
    {"TRAV", 2, 600, 0},
    {"        NOM", 3, 1500, 0},
    {"SEXE", 4, 500, 0},
    {"RACE", 5, 500, 2},
    {"     CATEGORIE", 6, 1500, 0},
    {"     N° MERE", 7, 1500, 0},
    {"     NOM MERE", 8, 1500, 0},
    {"     NOM PERE", 11, 1500, 0},
    {"L/Al", 14, 500, 0},
    {"            LOT", 16, 1500, 0},
    {"CAUSE", 19, 400, 1},
    {"   ENTREE", 20, 1000, 0},
    {"NAISSANCE", 23, 1000, 0},
}};

constexpr int kTableWidth = 14685;

}  // namespace

ui::PrintTable identificationPrintTable(const forms::FlexGrid& grid) {
  ui::PrintTable t;
  t.tableWidth = kTableWidth;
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
      row.push_back(c.source >= grid.cols() ? std::string()
                    : c.code > 0
                        ? base::leftChars(grid.textMatrix(r, c.source), static_cast<std::size_t>(c.code))
                        : grid.textMatrix(r, c.source));
    t.rows.push_back(std::move(row));
  }
  return t;
}

void Identification::MenuImpression_Click() {
  ui::PrintTable t = identificationPrintTable(Grid1);
  t.farmLine = ui::FarmLine();
  t.title = "Registre Identification     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace herd

#include "register/identification_print.h"

#include <vector>

#include "base/codepage.h"
#include "register/identification.h"
#include "session/program.h"
#include "ui/animal_list.h"
#include "ui/grid_columns.h"

namespace herd {

namespace {

constexpr int kTableWidth = 14685;

}  // namespace

// The print columns of the register's table, in the grid's order. Texts are printed whole, as far
// as the page holds them; the breed and the entry cause print the code their labels begin with
// ("38 Charolaise" prints "38", "N  Entrée Naissance" "N").
ui::PrintTable identificationPrintTable(const forms::FlexGrid& grid) {
  const auto columns = ui::AnimalListColumns();
  std::vector<ui::ColumnPrint> prints;
  std::vector<int> sources;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].print.title) {
      prints.push_back(columns[c].print);
      sources.push_back(static_cast<int>(c));
    }
  ui::PrintTable t = ui::PrintedColumns(grid, prints, sources);
  t.tableWidth = kTableWidth;
  for (std::size_t p = 0; p < sources.size(); ++p) {
    const int code = columns[static_cast<std::size_t>(sources[p])].printedCode;
    if (code <= 0) continue;
    for (std::size_t r = 1; r < t.rows.size(); ++r)
      t.rows[r][p] = base::leftChars(t.rows[r][p], static_cast<std::size_t>(code));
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

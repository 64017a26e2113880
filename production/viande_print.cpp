// "Impression" of the meat register: the rows the grid shows, in their order, as a ruled table of
// 15 columns under the heading of every register; the columns the settings hide are left out.
#include <array>

#include "production/meat_grid.h"
#include "production/viande.h"
#include "session/program.h"

namespace production {

namespace {

struct PrintColumn {
  const char* title;
  int source;  // column of the register grid, whose setting also hides the print column
  int width;   // layout width, twips
};

constexpr std::array<PrintColumn, 15> kColumns{{
    {"N° national", 1, 1800},
    {"N° tra", 2, 500},
    {"Catégorie", 4, 1800},
    {"Date", 5, 1000},
    {"Grp", 6, 500},
    {"Lot", 7, 1800},
    {"Pds Naiss", 8, 700},
    {"Age", 9, 700},
    {"Poids", 10, 700},
    {"Ecart", 11, 700},
    {"GMQ", 12, 700},
    {"Ecart", 13, 700},
    {"Aptitude", 14, 1800},
    {"Niv.", 15, 500},
    {"Observation", 16, 1800},
}};

constexpr int kTableWidth = 15345;

}  // namespace

ui::PrintTable meatPrintTable(const forms::FlexGrid& grid, const MeatSettings& settings) {
  ui::PrintTable t;
  t.tableWidth = kTableWidth;
  std::vector<std::string> titles;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    // The national number is always printed.
    const bool hidden = c > 0 && settings[static_cast<std::size_t>(kColumns[c].source)] == 0;
    t.widths.push_back(hidden ? 0 : kColumns[c].width);
    titles.push_back(kColumns[c].title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < grid.rows(); ++r) {
    std::vector<std::string> row;
    row.reserve(kColumns.size());
    for (std::size_t c = 0; c < kColumns.size(); ++c)
      row.push_back(t.widths[c] > 0 ? grid.textMatrix(r, kColumns[c].source) : std::string());
    t.rows.push_back(std::move(row));
  }
  return t;
}

void Viande::MenuImpression_Click() {
  ui::PrintTable t = meatPrintTable(Grid1, readMeatSettings());
  t.farmLine = ui::FarmLine();
  t.title = "Registre Production de viande     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace production

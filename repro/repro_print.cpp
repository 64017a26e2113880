// "Impression": the event register as the grid shows it, as a ruled table of 14 columns on
// landscape pages under the farm line and the title with the reference date.
#include <array>

#include "repro/repro.h"
#include "session/program.h"
#include "ui/print_header.h"

namespace repro {

namespace {

struct PrintColumn {
  const char* title;
  int source;  // column of the event register
  int width;   // reference width, twips
};

constexpr std::array<PrintColumn, 14> kColumns{{
    {"     N° NATIONAL", 2, 1500},
    {"N°TRA", 3, 500},
    {"            LOT", 5, 1500},
    {"CHALEURS", 7, 800},
    {"  VOIR LE", 8, 800},
    {"    I-S-T", 9, 800},
    {"  GESTAT.", 11, 800},
    {"   AVORT", 12, 800},
    {"  TARISS", 13, 800},
    {"  VELAGE", 14, 800},
    {"   AUTRE", 15, 800},
    {"         OBSERVATION", 16, 2000},
    {"VETO", 17, 500},
    {"ORDO", 18, 500},
}};

constexpr int kTableWidth = 13335;  // the print copy's width

}  // namespace

void Repro::MenuImpression_Click() {
  ui::PrintTable t;
  t.tableWidth = kTableWidth;
  std::vector<std::string> titles;
  Grid1bis.clear();
  Grid1bis.setCols(static_cast<int>(kColumns.size()));
  Grid1bis.setRows(std::max(2, Grid1.rows()));
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    t.widths.push_back(kColumns[c].width);
    titles.push_back(kColumns[c].title);
    Grid1bis.setColWidth(static_cast<int>(c), kColumns[c].width);
    Grid1bis.setTextMatrix(0, static_cast<int>(c), kColumns[c].title);
  }
  t.rows.push_back(std::move(titles));
  for (int r = 1; r < Grid1.rows(); ++r) {
    std::vector<std::string> row;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      row.push_back(Grid1.textMatrix(r, kColumns[c].source));  // whole: the table fits its texts
      Grid1bis.setTextMatrix(r, static_cast<int>(c), row.back());
    }
    t.rows.push_back(std::move(row));
  }
  t.farmLine = ui::FarmLine();
  t.title = "Registre Reproduction     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

}  // namespace repro

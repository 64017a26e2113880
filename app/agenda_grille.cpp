/*
 * Shows a list of agenda entries in a grid and prints it from a menu. One column layout serves
 * both the visible grid and a hidden copy. Printing rebuilds the copy from the visible rows, cuts
 * each text to its column's width and turns the result into a table for the print routine.
 */
#include "app/agenda_grille.h"

#include "session/program.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "ui/shared_window.h"

namespace app {

namespace {

// Indexed by column number; the empty first title belongs to column 0, which gets width 0 and no
// title.
const char* const kTitles[Agenda_Grille::Columns] = {"",       "Date", "Acte",       "Objet",
                                                     "Animal", "Lot",  "Observation"};
constexpr int kTableWidth = 14835;

}  // namespace

// The grid needs a row 0 for the titles. Columns 2 to 5 keep the common width of 2000, so the
// visible widths add up to 1700 + 4 x 2000 + 5100 = 14800, just inside the grid's 14835.
void setUpDayListColumns(forms::FlexGrid& grid) {
  grid.setCols(Agenda_Grille::Columns);
  for (int c = 0; c < Agenda_Grille::Columns; ++c) {
    grid.setColAlignment(c, forms::Align::Left);
    grid.setColWidth(c, 2000);
  }
  grid.setColWidth(0, 0);
  grid.setColWidth(1, 1700);
  grid.setColWidth(6, 5100);
  for (int c = 1; c < Agenda_Grille::Columns; ++c) grid.setTextMatrix(0, c, kTitles[c]);
}

// The cast drops the fraction: a width of 1700 gives 20.4, so 20 characters, and 5100 gives 61.
int printedChars(int width) { return static_cast<int>(width / 100.0 * 1.2); }

Agenda_Grille::Agenda_Grille()
    : forms::Form(FormName),
      GridAgenda(add<forms::FlexGrid>("GridAgenda")),
      GridAgenda_bis(add<forms::FlexGrid>("GridAgenda_bis")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuFermer(addMenu("MenuFermer", "Fermer")),
      MenuImpression(addMenu("MenuImpression", "Impression")) {
  setCaption("Kelvane - TELMARO - Agenda");
  setBackColor(forms::RGB(0, 128, 0));
  move(0, 0, 15090, 9225);
  for (forms::FlexGrid* g : {&GridAgenda, &GridAgenda_bis}) {
    g->move(0, 0, 14835, 9000);
    g->setCols(Columns);
    g->setRows(2);
  }
  GridAgenda_bis.setVisible(false);
  CommonDialog1.setVisible(false);
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
}

void Agenda_Grille::Form_Load() {
  ui::KeepOnTop(*this);
  setUpDayListColumns(GridAgenda);
}

void Agenda_Grille::MenuFermer_Click() { ui::CloseWindowMenu(*this); }

ui::PrintTable Agenda_Grille::printTable() {
  // The print copy: the list's rows, each cell cut to what its column prints; column 0 stays
  // empty. The list on screen keeps its full texts.
  GridAgenda_bis.clear();
  // Has to precede the copy loop: it puts the titles in row 0, which the loop skips, and sets the
  // widths that decide each cut.
  setUpDayListColumns(GridAgenda_bis);
  GridAgenda_bis.setRows(GridAgenda.rows());
  for (int r = 1; r < GridAgenda.rows(); ++r)
    for (int c = 1; c < Columns; ++c)
      GridAgenda_bis.setTextMatrix(
          r, c,
          base::leftChars(GridAgenda.textMatrix(r, c),
                          static_cast<std::size_t>(printedChars(GridAgenda_bis.colWidth(c)))));

  ui::PrintTable t;
  t.tableWidth = kTableWidth;
  // The hidden record-number column takes no room on paper.
  for (int r = 0; r < GridAgenda_bis.rows(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c < Columns; ++c) row.push_back(GridAgenda_bis.textMatrix(r, c));
    t.rows.push_back(std::move(row));
  }
  for (int c = 1; c < Columns; ++c) t.widths.push_back(GridAgenda_bis.colWidth(c));
  return t;
}

void Agenda_Grille::MenuImpression_Click() {
  // printTable leaves the farm line and title unset, so they are filled in here before printing.
  ui::PrintTable t = printTable();
  t.farmLine = ui::FarmLine();
  t.title = "Agenda     - " + session::g_RefDate;
  ui::GridPrintout(CommonDialog1, t);
}

FORMS_REGISTER(Agenda_Grille);

}  // namespace app

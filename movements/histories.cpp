/*
 * Lists the past stays of one lot, or of the whole herd, in a grid. MovementHistory holds the
 * layout and the filling; its two subclasses differ by the `oneLot` flag, and the one-lot window
 * adds a click handler. A caller shows the window, then calls Fill, which rebuilds the grid from
 * store::listedStays() at each call. Column 0, given no width, carries the stay's record number,
 * which the click reads back to choose the stay to open.
 */
#include "movements/histories.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/convert.h"
#include "movements/movement_rules.h"
#include "session/movements.h"
#include "session/program.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/shared_window.h"
#include "ui/grid_shading.h"

namespace movements {

namespace {

constexpr std::array<const char*, 8> kTitles{"",   "N° Lot", "Nom du Lot", "Localisation 1", "Localisation 2",
                                             "Du", "Au",     "Observation"};

}  // namespace

MovementHistory::MovementHistory(const char* name, const char* caption, bool oneLot)
    : forms::Form(name),
      Frame1(add<forms::Frame>("Frame1")),
      Grid1bis(add<forms::FlexGrid>("Grid1bis")),
      List0bis(add<forms::ListBox>("List0bis")),
      oneLot_(oneLot) {
  setCaption(caption);
  // The one-lot window is narrower because Fill gives the lot number and name columns no width
  // there: 500 + 2000 less to show.
  const int gridWidth = oneLot ? 8400 : 10860;
  move(0, 0, gridWidth + 480, 4620);
  Frame1.move(120, 0, gridWidth + 240, 4500);
  Grid1bis.setContainer(&Frame1);
  Grid1bis.move(120, 240, gridWidth, 4140);
  Grid1bis.setCols(8);
  Grid1bis.setRows(2);
  Grid1bis.setFixedCols(0);
  List0bis.setVisible(false);
}

void MovementHistory::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
}

void MovementHistory::Fill(const std::string& lotText) {
  Grid1bis.clear();
  Grid1bis.setRows(2);
  Frame1.setVisible(true);
  Frame1.setCaption("");
  for (int c = 0; c < 8; ++c) {
    Grid1bis.setCellAlign(0, c, forms::Align::Center);
    Grid1bis.setColWidth(c, 2000);
  }
  Grid1bis.setColWidth(0, 0);
  if (oneLot_) {
    Grid1bis.setColWidth(1, 0);
    Grid1bis.setColWidth(2, 0);
  } else {
    Grid1bis.setColWidth(1, 500);
  }
  Grid1bis.setColWidth(5, 1000);
  Grid1bis.setColWidth(6, 1000);
  for (int c = 0; c < 8; ++c) Grid1bis.setTextMatrix(0, c, kTitles[static_cast<std::size_t>(c)]);

  List0bis.clear();
  std::vector<store::LotRecord> taken;
  for (store::LotRecord& stay : store::listedStays()) {
    const std::string lotNo = base::format(stay.LotNo, "0000");
    // Compared as text, on four digits: lot 3 answers to "0003", not to "3".
    if (oneLot_ && lotNo != lotText) continue;
    List0bis.addItem(lotNo);
    List0bis.setItemData(List0bis.newIndex(), stay.RecNo);
    taken.push_back(std::move(stay));
  }
  // One row more than there are stays, for the titles, and at least two: 5 stays give 6 rows, none
  // gives the titles and a blank row.
  Grid1bis.setRows(std::max<int>(2, static_cast<int>(taken.size()) + 1));
  int row = 0;
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    ++row;
    if (oneLot_) Frame1.setCaption(store::LotLabel(it->LotNo, it->Name));
    writeLotRow(Grid1bis, row, std::to_string(it->RecNo), *it);
  }
  ui::ShadeAlternateRows(Grid1bis, 1);
  Grid1bis.setRow(1);
  Grid1bis.setCol(1);
}

Mouvements_Lots_Histo::Mouvements_Lots_Histo()
    : MovementHistory(FormName, "Kelvane - TELMARO - Mouvements de Lots (historique)", true) {
  Grid1bis.onClick = [this] { Grid1bis_Click(); };
}

void Mouvements_Lots_Histo::Grid1bis_Click() {
  const int row = Grid1bis.row();
  Grid1bis.setRowSel(row);
  const int stayNo = base::valAs<int>(Grid1bis.textMatrix(row, 0));
  // The empty row of an empty history holds no stay.
  if (row < 1 || stayNo < 1) return;
  // A stay number here, whereas the lot grid of Mouvements puts a lot number in the same session
  // variable.
  session::g_CurLotRecNo = stayNo;
  forms::rt().form("Mouvements_Lots_Cons").Show();
}

Mouvements_Troupeau_Histo::Mouvements_Troupeau_Histo()
    : MovementHistory(FormName, "Kelvane - TELMARO - Mouvements du Troupeau", false) {}

FORMS_REGISTER(Mouvements_Lots_Histo);
FORMS_REGISTER(Mouvements_Troupeau_Histo);

}  // namespace movements

/*
 * Shows the building interventions in a grid whose hidden first column carries each record's
 * number in the file. Deleting and sorting both go back to the record through that number, as a
 * row's position says nothing about it. A double click keeps the column, marks the cell and opens
 * the pop-up menu, whose commands then work on that choice. Each activation and each confirmed
 * deletion of a numbered row loads the list again in entry order, so a sort lasts until then.
 */
#include "health/sanitaire_batiments.h"

#include <map>

#include "base/convert.h"
#include "store/building_sanitation.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/grid_shading.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"
#include "store/commit.h"

namespace health {

namespace {

constexpr int kCols = 6;
constexpr const char* kTitles[kCols] = {"", "Date", "Bâtiment", "Intervention", "Cout", "Observation"};
// The zero width hides column 0, the record number, which must stay filled in for deleting and
// sorting.
constexpr int kWidths[kCols] = {0, 1000, 2000, 2000, 1000, 5000};

// Shared by the load and the sort, so both lay out a row alike. The record number counts from 1.
void fillRow(forms::FlexGrid& grid, int row, std::int32_t recNo, const store::BatimentsRecord& r) {
  const std::string cells[kCols] = {std::to_string(recNo),  base::trim(r.Date),
                                    base::trim(r.Building), base::trim(r.Intervention),
                                    base::trim(r.Cost),     base::trim(r.Observation)};
  for (int c = 0; c < kCols; ++c) grid.setTextMatrix(row, c, cells[c]);
}

}  // namespace

Sanitaire_Batiments::Sanitaire_Batiments()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List2(add<forms::ListBox>("List2")),
      MenuEnr(addMenu("MenuEnr", "Enregistrement")),
      MenuImpr(addMenu("MenuImpr", "Imprimer")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption("Kelvane - TELMARO - Interventions sanitaires sur les bâtiments");
  move(0, 0, 11295, 5055);
  Grid1.move(0, 0, 11295, 5055);
  Grid1.setCols(kCols);
  Grid1.setRows(2);
  // Column 0 is an ordinary column, out of sight through its width alone.
  Grid1.setFixedCols(0);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  List0.setVisible(false);
  List2.setVisible(false);

  MenuEnr.onClick = [this] { MenuEnr_Click(); };
  MenuImpr.setEnabled(false);  // the list has no printout
  // Kept off the menu bar; a double click in the grid opens it as a pop-up.
  MenuFlot.setVisible(false);
  MenuFlotEffacer = &MenuFlot.add("MenuFlotEffacer", "Effacer l'enregistrement");
  MenuFlotEffacer->onClick = [this] { MenuFlotEffacer_Click(); };
  MenuFlot.add("MenuFlotSepar0", "-");
  MenuFlotTriPlus = &MenuFlot.add("MenuFlotTriPlus", "Tri croissant");
  MenuFlotTriPlus->onClick = [this] { MenuFlotTriPlus_Click(); };
  MenuFlotTriMoins = &MenuFlot.add("MenuFlotTriMoins", "Tri décroissant");
  MenuFlotTriMoins->onClick = [this] { MenuFlotTriMoins_Click(); };
}

void Sanitaire_Batiments::Form_Load() { ui::KeepOnTop(*this); }

// Coming back from the entry window passes through here, which is how a new record gets into the
// grid.
void Sanitaire_Batiments::Form_Activate() { LoadBuildingSanitationList(); }

// Clearing also wipes the title row, so titles, widths and alignment are set again each time.
// Setting the number of rows is left to the caller.
void Sanitaire_Batiments::resetGrid() {
  Grid1.clear();
  for (int c = 0; c < kCols; ++c) {
    Grid1.setColAlignment(c, forms::Align::Left);
    Grid1.setColWidth(c, kWidths[c]);
    Grid1.setTextMatrix(0, c, kTitles[c]);
  }
}

void Sanitaire_Batiments::LoadBuildingSanitationList() {
  resetGrid();
  const auto records = store::readBuildingSanitation();
  if (records.empty()) return;
  List0.clear();
  std::vector<std::int32_t> live;
  std::int32_t n = 0;
  for (const auto& r : records) {
    // Deleted records are counted too, which keeps n equal to the place in the file. With three
    // records and the second deleted, live holds 1 and 3; row 1 shows record 3 and row 2 record 1.
    ++n;
    if (store::isDeleted(r.Building)) continue;
    List0.addItem("");
    List0.setItemData(List0.newIndex(), n);
    live.push_back(n);
  }
  // One row for the titles and one for each live record, but at least two, so an empty row stays
  // under the titles when every record is deleted.
  Grid1.setRows(std::max<int>(2, static_cast<int>(live.size()) + 1));
  int row = 0;
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    fillRow(Grid1, ++row, *it, records[static_cast<std::size_t>(*it - 1)]);
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Sanitaire_Batiments::Grid1_DblClick() {
  // Column and row are read before the current cell is moved to column 0 below.
  SortColumn = Grid1.colSel();
  const int r = Grid1.rowSel();
  Grid1.setRow(r);
  Grid1.setCol(0);
  // An empty row has no record number and reads as 0, so no menu opens on it.
  if (base::val(Grid1.textMatrix(r, 0)) == 0) return;
  // Painting every cell white again removes the mark of the previous double click. The chosen cell
  // is coloured last, or this repaint would cover it.
  for (int row = 1; row < Grid1.rows(); ++row)
    for (int c = 0; c < kCols; ++c) {
      Grid1.setCellBack(row, c, forms::RGB(255, 255, 255));
      Grid1.setCellFore(row, c, forms::RGB(0, 0, 0));
    }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setCellBack(r, SortColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(r, SortColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot);
}

void Sanitaire_Batiments::MenuEnr_Click() { forms::rt().form("Sanitaire_Bat_Enr").Show(); }

void Sanitaire_Batiments::MenuFlotEffacer_Click() {
  forms::Beep();
  // "No" is the default button, so pressing Enter by reflex deletes nothing.
  const int flags = forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2;
  if (forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?", flags,
                    "Suppression d'un enregistrement sanitaire (Bâtiments)") != forms::mb::Yes)
    return;
  const int r = Grid1.rowSel();
  const auto n = base::valAs<std::int32_t>(Grid1.textMatrix(r, 0));
  if (n == 0) return;
  // Read before the deletion so that a failure message can name the record. A number outside the
  // file gives empty words here instead of a read past the end.
  const auto records = store::readBuildingSanitation();
  const store::BatimentsRecord b = n >= 1 && n <= static_cast<std::int32_t>(records.size())
                                       ? records[static_cast<std::size_t>(n - 1)]
                                       : store::BatimentsRecord{};
  const store::SaveWords words("la suppression de l'intervention « " + base::trim(b.Intervention) +
                               " » du bâtiment « " + base::trim(b.Building) + " » du " + base::trim(b.Date));
  ui::SavedWhole(words, [&](store::Commit& c) { return store::deleteBuildingSanitation(c, n); });
  // Reloads whether or not the deletion succeeded, so the grid shows what the file holds.
  LoadBuildingSanitationList();
}

void Sanitaire_Batiments::sortGrid(bool descending) {
  // Every column sorts by its text as shown ("dd/mm/yyyy" by the day first, costs as texts).
  std::map<int, std::string> shown;
  for (int row = 1; row < Grid1.rows(); ++row)
    shown[base::valAs<int>(Grid1.textMatrix(row, 0))] = Grid1.textMatrix(row, SortColumn);
  std::vector<store::BatimentsRecord> records;
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List2;
  rq.descending = descending;
  rq.lastCol = kCols - 1;
  // One reading of the file serves both the keys and the rows. The callbacks hold these locals by
  // reference, so the sort has to run before this method returns.
  rq.prepare = [&](const std::vector<int>&) { records = store::readBuildingSanitation(); };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    // The empty row's 0, or a number beyond the file, gets no key; fillRow below indexes with n -
    // 1 and has no check of its own.
    if (n < 1 || static_cast<std::size_t>(n) > records.size()) return std::nullopt;
    return ui::SortKey{shown[n], false};
  };
  rq.writeTitles = [&] { resetGrid(); };
  rq.fillRow = [&](int row, int n) { fillRow(Grid1, row, n, records[static_cast<std::size_t>(n - 1)]); };
  ui::SortedListBoxSort(rq);
}

// Both sorts use the column kept by the double click that opened the menu.
void Sanitaire_Batiments::MenuFlotTriPlus_Click() { sortGrid(false); }

void Sanitaire_Batiments::MenuFlotTriMoins_Click() { sortGrid(true); }

FORMS_REGISTER(Sanitaire_Batiments);

}  // namespace health

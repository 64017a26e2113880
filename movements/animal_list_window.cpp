/*
 * Shows a list of animals in a grid, with a pop-up menu to open an animal's entry record, sort by
 * a column or search on it. A double-click on a cell sets the current animal and the chosen
 * column, which the menu's commands then work from. Rows come from records_: fillRows writes them
 * lazily from a copy, while a sort or a search reads records_ anew. startLoad prepares the empty
 * grid and the day name that the clock caption shows.
 */
#include "movements/animal_list_window.h"

#include <algorithm>
#include <memory>

#include "base/convert.h"
#include "movements/movement_rules.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace movements {

namespace {

constexpr forms::Color White = forms::RGB(255, 255, 255);
constexpr forms::Color Black = forms::RGB(0, 0, 0);
constexpr forms::Color Highlight = forms::RGB(0, 0, 100);

}  // namespace

AnimalListWindow::AnimalListWindow(const char* name, const ui::SearchPanelLayout& panels)
    : forms::Form(name),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List1(add<forms::ListBox>("List1")),
      Timer1(add<forms::Timer>("Timer1")),
      // The lot lists and the herd list show the highest lot first.
      Search(*this, panels, ui::LotOrder::HighestFirst, ui::AnimalSearchPanel,
             ui::SearchPanelLabels{"LotLabel1", 6, "Label9", 0}),
      MenuFlot(addMenu("MenuFlot", "Menu Flottant")) {
  maxButton = false;
  Grid1.setCols(ui::AnimalListCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  List0.setVisible(false);
  List1.setVisible(false);
  Timer1.interval = 1000;
  // The handlers capture `this`, so they are valid only as long as the window lives.
  Timer1.onTimer = [this] { Timer1_Timer(); };

  // The period's calendar buttons do nothing here; every date box takes the focus colours.
  Search.wire([this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); },
              [](int) {});
  for (int i : {0, 1}) ui::WireDateBox(MaskEdBoxDate(i));

  // The menu stays hidden as a bar item and appears only through PopupMenu in Grid1_DblClick.
  MenuFlot.setVisible(false);
  MenuFlotConsEntrée = &MenuFlot.add("MenuFlotConsEntrée", "Voir la Fiche d'Entrée");
  MenuFlotConsEntrée->onClick = [this] { MenuFlotConsEntrée_Click(); };
  MenuFlotConsSortie = &MenuFlot.add("MenuFlotConsSortie", "Voir la Fiche de Sortie");
  MenuFlotConsSortie->setEnabled(false);
  MenuFlot.add("MenuSepar0", "-");
  MenuTitresTriPlus = &MenuFlot.add("MenuTitresTriPlus", "Tri croissant");
  MenuTitresTriPlus->onClick = [this] { MenuTitresTriPlus_Click(); };
  MenuTitresTriMoins = &MenuFlot.add("MenuTitresTriMoins", "Tri décroissant");
  MenuTitresTriMoins->onClick = [this] { MenuTitresTriMoins_Click(); };
  MenuFlot.add("MenuSepar1", "-");
  MenuTitresRecherche = &MenuFlot.add("MenuTitresRecherche", "Recherche");
  MenuTitresRecherche->onClick = [this] { MenuTitresRecherche_Click(); };
}

// ---- load and unload -----------------------------------------------------------------------------

void AnimalListWindow::startLoad() {
  session::g_CurAnimalNo = 0;
  // WeekdayNumber must be set before JourSemaine reads it on the next line. Both follow the
  // session's reference date, not the clock.
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  setUpColumns();
  List0.clear();
  Grid1.setRow(0);
}

// Brings the grid back to one title row and one empty row. The settings are read again here, so a
// change to the hidden columns shows at the next call.
void AnimalListWindow::setUpColumns() {
  Grid1.clear();
  Grid1.setRows(2);
  ui::ApplyAnimalListDefaultWidths(Grid1);
  ui::WriteAnimalListTitles(Grid1);
  ui::HideGovernedColumns(Grid1, readMvtsSettings(), 1, ui::AnimalListSettingsColumns);
}

// Takes record numbers in ascending order and shows them in reverse: {3, 7, 12} puts 12 in row 1
// and 3 in row 3. An empty vector still leaves one blank row under the titles.
void AnimalListWindow::fillRows(const std::vector<int>& animals, bool fourDigitWorkNo) {
  const int rows = static_cast<int>(animals.size());
  Grid1.setRows(std::max(2, rows + 1));
  // Each row is written when it is first shown, read or sorted, from the records of this load
  // (kept with the rows, whatever a later read of the window's records finds).
  auto cells = std::make_shared<ui::AnimalListCells>(session::g_RefDate);
  auto records = std::make_shared<const ui::AnimalListRecords>(records_);
  std::vector<int> listed(animals.rbegin(), animals.rend());
  // The callback runs after this method has returned, so it owns what it needs: shared pointers to
  // the cells and records, and the moved list. Row 0 holds the titles, hence row - 1 as the index.
  Grid1.deferRows(1, rows, [this, cells, records, fourDigitWorkNo, listed = std::move(listed)](int row) {
    const int n = listed[static_cast<std::size_t>(row - 1)];
    cells->fillRow(Grid1, row, records->slots(n));
    // Comes after fillRow because it replaces the text of column 2 with the plain number, 42 as
    // "42", without leading zeros.
    if (!fourDigitWorkNo)
      Grid1.setTextMatrix(row, 2, std::to_string(records->number(ui::AnimalListRecords::WorkNo, n)));
  });
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

// Clears the highlight left by an earlier double-click, then shades again, since the white
// background also wipes the alternate shading. The title row is left alone.
void AnimalListWindow::repaintRows(forms::FlexGrid& grid) {
  for (int r = 1; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      grid.setCellBack(r, c, White);
      grid.setCellFore(r, c, Black);
    }
  ui::ShadeAlternateRows(grid, 1);
}

void AnimalListWindow::Form_Unload(int& cancel) {
  (void)cancel;
  session::g_CurAnimalNo = 0;
  // Only the entry record this window opened closes with it, with the pedigree opened from it;
  // what the register opened stays open with what was typed.
  forms::Form* entry = forms::rt().find("Ident_Entrées_Cons");
  // openedBy is set by MenuFlotConsEntrée_Click, and comparing it with this window's name tells
  // whose record it is.
  if (entry && entry->openedBy == name()) {
    ui::CloseIfOpen("Ident_Généalogie_Cons");
    ui::CloseIfOpen("Ident_Entrées_Cons");
  }
}

std::string AnimalListWindow::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

// JourComplet is worked out once in startLoad; the timer only reuses it.
void AnimalListWindow::Timer1_Timer() { ui::CaptionClock(*this, clockTitle() + "  -  ", JourComplet); }

// ---- the pop-up menu -----------------------------------------------------------------------------

void AnimalListWindow::Grid1_DblClick() {
  // The selected column and row are read before setRow and setCol move the current cell.
  m_ChosenColumn = Grid1.colSel();
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  Grid1.setCol(0);
  session::g_CurAnimalNo = base::valAs<int>(Grid1.textMatrix(row, 0));
  // Column 0 carries the animal's number. When it gives 0 there is no animal to act on, so neither
  // highlight nor menu appears.
  if (session::g_CurAnimalNo == 0) return;
  // The repaint must precede the highlight, which it would otherwise erase.
  repaintRows(Grid1);
  Grid1.setCellBack(row, m_ChosenColumn, Highlight);
  Grid1.setCellFore(row, m_ChosenColumn, White);
  PopupMenu(MenuFlot);
}

void AnimalListWindow::MenuFlotConsEntrée_Click() {
  entryAnimal_ = session::g_CurAnimalNo;
  // A record already open is closed first, whoever opened it, so that the form is opened afresh
  // for the current animal. The opener's name is set before Show, and Form_Unload relies on it.
  ui::CloseIfOpen("Ident_Entrées_Cons");
  try {
    forms::Form& entry = forms::rt().form("Ident_Entrées_Cons");
    entry.openedBy = name();
    entry.Show();
  } catch (const forms::RunTimeError&) {
  }
}

// ---- sorts ---------------------------------------------------------------------------------------

void AnimalListWindow::sortGrid(bool descending) {
  // The column comes from the last double-click. The callbacks below hold `col` and `cells` by
  // reference, so they must not be used once this method has returned.
  const int col = m_ChosenColumn;
  ui::AnimalListCells cells(session::g_RefDate);
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = ui::AnimalListLastCol;
  // Reads the records up to the highest number listed, 12 for {3, 12, 7}, before key and fillRow
  // look them up. Rows deferred by fillRows keep their own copy and are not affected.
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records_.read(highest);
  };
  rq.key = [&](int n) { return cells.key(col, records_.slots(n)); };
  rq.writeTitles = [&] { ui::WriteAnimalListTitles(Grid1); };
  rq.fillRow = [&](int row, int n) { cells.fillRow(Grid1, row, records_.slots(n)); };
  ui::SortedListBoxSort(rq);
}

void AnimalListWindow::MenuTitresTriPlus_Click() { sortGrid(false); }

void AnimalListWindow::MenuTitresTriMoins_Click() { sortGrid(true); }

// ---- the search panels ---------------------------------------------------------------------------

void AnimalListWindow::MenuTitresRecherche_Click() { Search.open(Grid1, m_ChosenColumn); }

void AnimalListWindow::CommandFermer_Click(int) { Search.hide(); }

// Checks the input and the criterion before touching the grid, so a refused search leaves the list
// as it was.
void AnimalListWindow::CommandChercher_Click(int index) {
  if (!Search.check(index)) return;
  const auto criterion = Search.criterion(m_ChosenColumn);
  if (!criterion) return;  // no panel for this column: the list stays as it is

  // The grid emptied to its titles, the entry and exit dates titled "Date"; the widths stay.
  Grid1.clear();
  ui::WriteAnimalListTitles(Grid1);
  // Must follow WriteAnimalListTitles, which writes the title row these two cells belong to.
  Grid1.setTextMatrix(0, 20, "Date");
  Grid1.setTextMatrix(0, 29, "Date");
  Grid1.setRows(2);
  List0.clear();

  // Every animal of the file is a candidate, whatever its lot and whether it has left.
  records_.read(store::readCounter(store::AnimalsCounterFile));
  const ui::AnimalListCells cells(session::g_RefDate);
  std::vector<int> found;
  // Records are numbered from 1, and going upwards gives `found` the ascending order that fillRows
  // reverses.
  for (int n = 1; n <= records_.count(); ++n) {
    const ui::AnimalListSlots a = records_.slots(n);
    if (!a.listedNationalNo()) continue;
    if (!cells.meets(m_ChosenColumn, *criterion, a)) continue;
    found.push_back(n);
    List0.addItem(a.shownNationalNo());
    // newIndex refers to the item just added, so the record number must be attached before another
    // addItem.
    List0.setItemData(List0.newIndex(), n);
  }
  // The grid has already been emptied, so a search without result leaves only the titles on show.
  if (found.empty()) {
    ui::NothingInFile(criterion->criterion + "\r Rien en fichier");
    return;
  }
  fillRows(found, true);
}

}  // namespace movements

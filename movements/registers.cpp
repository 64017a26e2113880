/*
 * Builds the registers opened over the movements window and the frame they share. On loading, the
 * base window takes the period from the movements window, turns it into keys and calls the build
 * of the register concerned, which resets the grid and then takes its rows one at a time through a
 * shared row counter. Lot movements and building occupation are filtered by that period, while the
 * head counts describe the herd on the reference date's caption and ignore it. Printing reads the
 * finished grid again, with the title, column count and cell preparation that each register
 * supplies.
 */
#include "movements/registers.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "movements/mouvements.h"
#include "session/program.h"
#include "store/address_books.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/grid_shading.h"
#include "ui/shared_window.h"

namespace movements {

namespace {

constexpr forms::Color White = forms::RGB(255, 255, 255);
constexpr forms::Color Black = forms::RGB(0, 0, 0);

// A date cell of the occupation registers: the date only when it reads as a number.
std::string shownDate(const std::string& stored) {
  return base::val(stored) > 0 ? base::trim(stored) : std::string();
}

// "######": a whole number without zeros in front, nothing for 0.
std::string countText(int n) { return n == 0 ? std::string() : std::to_string(n); }

}  // namespace

// ---- the frame of a register -------------------------------------------------------------------

RegisterWindow::RegisterWindow(const char* name, const char* caption, int gridWidth, int cols)
    : forms::Form(name),
      Frame1(add<forms::Frame>("Frame1")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuImpr(addMenu("MenuImpr", "Impression")),
      gridWidth_(gridWidth) {
  setCaption(caption);
  move(0, 0, gridWidth + 480, 4620);
  Frame1.move(0, 0, gridWidth + 360, 4500);
  Grid1.setContainer(&Frame1);
  Grid1.move(120, 240, gridWidth, 4005);
  Grid1.setCols(cols);
  // The title row and one empty row, the same state resetGrid restores.
  Grid1.setRows(2);
  Grid1.setFixedCols(0);
  // The list is never shown; the builds use it to keep record numbers in order.
  List0.setVisible(false);
  CommonDialog1.setVisible(false);
  MenuImpr.onClick = [this] { MenuImpr_Click(); };
}

void RegisterWindow::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  // When the movements window is not open, the two texts keep what they held, and the keys follow
  // from them.
  if (Mouvements* main = openMouvements()) {
    startText_ = main->MaskEdBoxDate(0).text();
    endText_ = main->MaskEdBoxDate(1).text();
  }
  startKey_ = DateKey(startText_);
  endKey_ = DateKey(endText_);
  // Must come last: the builds filter on the keys and must find them ready.
  build();
}

void RegisterWindow::MenuImpr_Click() { RegisterPrint(CommonDialog1, Grid1, gridWidth_, layout()); }

// `titles` must hold at least as many entries as the grid has columns; its length is not checked.
// Widths are put back to 2000, so a build sets its own after this call.
void RegisterWindow::resetGrid(const char* const* titles) {
  Grid1.clear();
  Grid1.setRows(2);
  for (int c = 0; c < Grid1.cols(); ++c) {
    Grid1.setCellAlign(0, c, forms::Align::Center);
    Grid1.setColWidth(c, 2000);
    Grid1.setTextMatrix(0, c, titles[c]);
  }
  current_ = 0;
}

// Gives the next row to fill, growing the grid only when needed. After a reset the first call
// returns row 1, which already exists; the second finds 2 rows, makes it 3 and returns row 2. Row
// 0 is never given out.
int RegisterWindow::addRow() {
  if (current_ + 1 >= Grid1.rows()) Grid1.setRows(current_ + 2);
  return ++current_;
}

std::string RegisterWindow::periodTitle() const { return " du " + startText_ + "  au  " + endText_; }

// ---- the lot movement register -----------------------------------------------------------------

Mvts_Lots_Histo::Mvts_Lots_Histo()
    : RegisterWindow(FormName, "Kelvane - TELMARO - Mouvements de Lots (historique)", 10860, 8) {}

void Mvts_Lots_Histo::build() {
  static const char* const titles[] = {"",   "N° Lot", "Nom du Lot", "Localisation 1", "Localisation 2",
                                       "Du", "Au",     "Observation"};
  resetGrid(titles);
  Grid1.setColWidth(0, 0);
  Grid1.setColWidth(1, 500);
  Grid1.setColWidth(5, 1000);
  Grid1.setColWidth(6, 1000);

  // The lots of the movements window, in its order; each lot's stays of the period, oldest first.
  std::vector<std::string> lots;
  // Starts at row 1 to pass over the titles. Column 1 holds the lot number as text, and it must
  // have the "0000" form used as the key below.
  if (Mouvements* main = openMouvements())
    for (int r = 1; r < main->Grid1.rows(); ++r) lots.push_back(main->Grid1.textMatrix(r, 1));
  std::map<std::string, std::vector<store::LotRecord>> byLot;
  for (auto& stay : store::listedStays()) {
    // Filtering comes before grouping, so a lot with no stay in the period has no entry and is
    // passed over later.
    if (!StayInPeriod(startKey_, endKey_, stay.Since, stay.Until)) continue;
    byLot[base::format(stay.LotNo, "0000")].push_back(std::move(stay));
  }
  List0.clear();
  // The lots are taken from the bottom of the window's list to its top.
  for (auto lot = lots.rbegin(); lot != lots.rend(); ++lot) {
    auto found = byLot.find(*lot);
    if (found == byLot.end()) continue;
    for (const auto& stay : found->second) {
      List0.addItem(*lot);
      List0.setItemData(List0.newIndex(), stay.RecNo);
      const int row = addRow();
      writeLotRow(Grid1, row, std::to_string(stay.RecNo), stay);
      // Number and name are each compared with the row above, so a lot with three stays shows them
      // once and repeats them in white. A new lot bearing the same name as the one above still
      // shows its number in black. Row 1 is compared with the titles.
      for (int c = 1; c <= 2; ++c)
        Grid1.setCellFore(row, c, Grid1.textMatrix(row, c) == Grid1.textMatrix(row - 1, c) ? White : Black);
    }
    byLot.erase(found);  // a lot listed twice in the window shows its stays once
  }
  ui::ShadeAlternateRows(Grid1, 1);
}

// Column 0 holds the stay's record number; the repeats in white become blanks on paper.
RegisterLayout Mvts_Lots_Histo::layout() const {
  return {"Registre des Mouvements de Lots d'animaux - " + periodTitle(), 8, blankWhiteCell};
}

// ---- the building occupation register ------------------------------------------------------

Mvts_Bat_Histo::Mvts_Bat_Histo()
    : RegisterWindow(FormName, "Kelvane - TELMARO - Occupation des Bâtiments", 12900, 11) {}

void Mvts_Bat_Histo::build() {
  static const char* const titles[] = {"",           "Réf", "Bâtiment", "Sup.",        "Situation", "N° Lot",
                                       "Nom du Lot", "Du",  "Au",       "Observation", ""};
  resetGrid(titles);
  constexpr int widths[] = {0, 500, 2000, 800, 2000, 500, 2000, 1000, 1000, 2800, 0};
  for (int c = 0; c < 11; ++c) Grid1.setColWidth(c, widths[c]);

  // Leaves the titles over an empty table when there is no building.
  if (store::readCounter(store::BuildingsBook.counter) == 0) return;
  List0.clear();
  const auto buildings = store::listAddressCards(store::BuildingsBook);
  for (const auto& b : buildings) {
    List0.addItem(b.Title);
    List0.setItemData(List0.newIndex(), b.RecNo);
  }
  // With no stay ever recorded, the hidden list holds the buildings but the grid gets no row. Once
  // there are stays, a building without one in the period still gets its own row.
  if (store::readCounter(store::LotStayCountFile) < 1) return;
  std::vector<store::LotRecord> stays = store::listedStays();
  // Done once, before the loop, so that each building only has to compare names.
  std::erase_if(
      stays, [&](const store::LotRecord& s) { return !StayInPeriod(startKey_, endKey_, s.Since, s.Until); });
  for (const auto& b : buildings) {
    const int row = addRow();
    Grid1.setTextMatrix(row, 0, std::to_string(b.RecNo));
    Grid1.setTextMatrix(row, 1, base::trim(b.Reference));
    Grid1.setTextMatrix(row, 2, base::trim(b.Title));
    // The card's PostCode is shown under "Sup." and its Name under "Situation".
    Grid1.setTextMatrix(row, 3, base::trim(b.PostCode));
    Grid1.setTextMatrix(row, 4, base::trim(b.Name));
    ui::GridRowShading(Grid1, row);
    const std::string name = base::trim(b.Title);
    for (const auto& s : stays) {
      // The link is the text of the name, not a record number: a stay written under another
      // spelling than the card's title is not listed.
      if (base::trim(s.Location2) != name) continue;
      const int r = addRow();
      Grid1.setTextMatrix(r, 5, base::format(s.LotNo, "000"));
      Grid1.setTextMatrix(r, 6, base::trim(s.Name));
      Grid1.setTextMatrix(r, 7, shownDate(s.Since));
      Grid1.setTextMatrix(r, 8, shownDate(s.Until));
      Grid1.setTextMatrix(r, 9, base::trim(s.Note));
      Grid1.setTextMatrix(r, 10, std::to_string(s.RecNo));
    }
  }
}

RegisterLayout Mvts_Bat_Histo::layout() const {
  // Ten columns, 0 to 9: column 10, with the stay's record number, is not printed.
  return {"Registre d'occupation des Bâtiments - " + periodTitle(), 10,
          [](forms::FlexGrid& g, int row, int col) {
            if (col == 3) padCellTo10(g, row, col);
            blankWhiteCell(g, row, col);
          }};
}

// ---- head counts by lot and category -----------------------------------------------------------

namespace {

// The order is that of grid columns 3 to 11: entry k fills column k + 3, so "Taureaux", entry 5,
// goes to column 8. The texts must equal the category stored with the animal, so a change of
// spelling here empties its column.
constexpr std::array<const char*, 9> kCategories{
    "Vaches laitières",      "Vaches allaitantes",      "Génisses > 2 ans",
    "Génisses 1 à 2 ans",    "Génisses < 1 an",         "Taureaux",
    "Bovins viande > 2 ans", "Bovins viande 1 à 2 ans", "Bovins viande < 1 an"};

}  // namespace

Mvts_Categ::Mvts_Categ()
    : RegisterWindow(FormName,
                     "Kelvane - TELMARO - Animaux sur l'exploitation (Effectifs  par Lots et Catégories)",
                     13755, 14) {}

void Mvts_Categ::build() {
  Frame1.setCaption("Situation au " + session::g_RefDate);
  static const char* const titles[] = {"",         "N° Lot",    "Nom Lot", "VL",         "VA",
                                       "Gén > 2",  "Gén 1 à 2", "Gén < 1", "Taureaux",   "BV > 2",
                                       "BV 1 à 2", "BV < 1",    "TOTAL",   "Observation"};
  resetGrid(titles);
  // Gives the narrow width to every column from 1 to 12; columns 1 and 2 get their own just after,
  // so the order matters.
  for (int c = 1; c <= 12; ++c) {
    Grid1.setColWidth(c, 800);
    Grid1.setColAlignment(c, forms::Align::Center);
  }
  Grid1.setColWidth(0, 0);
  Grid1.setColWidth(1, 500);
  Grid1.setColWidth(2, 2000);
  Grid1.setColWidth(13, 3000);

  store::RecordFile<store::LotRecord> lotFile(store::LotsFile);
  const std::int32_t lotCount = store::countedRecords(store::LastLotNoFile, lotFile.slots());
  const std::vector<store::LotRecord> lots = lotFile.readAll(lotCount);
  // Set before the lots are added, so the rows follow the label text. Each item carries its lot
  // number, since its position no longer tells which lot it is.
  List0.sorted = true;
  List0.clear();
  for (const auto& lot : lots) {
    // A slot never written (lot number 0) holds no lot.
    if (store::isDeleted(lot.Name) || lot.LotNo < 1 || lot.LotNo > lotCount) continue;
    List0.addItem(store::LotLabel(lot.LotNo, lot.Name));
    List0.setItemData(List0.newIndex(), lot.LotNo);
  }

  // The animals present, counted in one pass over the animal file.
  using A = store::AnimalRecord;
  // Static, so the fields are looked up by name on the first build only.
  static const store::Column<A> national("NationalNo"), exitMarker("ExitMarker"), lotField("Lot"),
      category("Category");
  std::map<std::int32_t, std::array<int, 10>> counts;  // nine categories, then the total
  store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animals);
  // With no lot to show, the animal file is not scanned.
  if (animalCount > 0 && List0.listCount() > 0) {
    std::string no, text, scratch;
    animals.scan(1, animalCount, [&](std::int32_t, store::Slot bytes) {
      national.textInto(bytes, no);
      if (base::val(no) == 0 || store::isDeleted(no)) return;
      // A blank at the start of the exit marker means the animal is still here; anything else
      // leaves it out.
      if (!exitMarker.raw(bytes).starts_with(' ')) return;
      lotField.textInto(bytes, text);
      const auto lotNo = base::valAs<std::int32_t>(text);
      if (lotNo < 1) return;
      auto& c = counts[lotNo];
      // The view may point into scratch, so it is used before the next animal is read.
      const std::string_view cat = category.trimmed(bytes, scratch);
      for (std::size_t k = 0; k < kCategories.size(); ++k)
        if (cat == kCategories[k]) ++c[k];
      // Counted whatever the category. Three "Taureaux" and one animal of an unlisted category
      // give 3 in column 8 and 4 under "TOTAL", so the total can exceed the sum of the nine.
      ++c[9];
    });
  }

  std::array<int, 10> totals{};
  for (int i = 0; i < List0.listCount(); ++i) {
    const std::int32_t lotNo = List0.itemData(i);
    // Relies on lot n being stored in record n. The range test made when the list was filled keeps
    // the index from 0 to lotCount - 1.
    const store::LotRecord& lot = lots[static_cast<std::size_t>(lotNo - 1)];
    const int row = addRow();
    Grid1.setTextMatrix(row, 0, std::to_string(lotNo));
    Grid1.setTextMatrix(row, 1, base::format(lot.LotNo, "0000"));
    Grid1.setTextMatrix(row, 2, base::trim(lot.Name));
    Grid1.setTextMatrix(row, 13, base::trim(lot.Note));
    const auto found = counts.find(lotNo);
    // A lot without animals keeps its row, with its name and note but empty counts.
    if (found == counts.end()) continue;
    for (std::size_t k = 0; k < 10; ++k) {
      Grid1.setTextMatrix(row, static_cast<int>(k) + 3, countText(found->second[k]));
      // The totals add up the rows shown, so an animal whose lot is not in the list is counted
      // nowhere.
      totals[k] += found->second[k];
    }
  }
  if (current_ == 0) current_ = 1;  // the empty row of an empty table stays
  // With no lots this is row 2, below the empty one; with five lots it is row 6.
  const int total = addRow();
  Grid1.setTextMatrix(total, 2, "TOTAL");
  for (std::size_t k = 0; k < 10; ++k)
    Grid1.setTextMatrix(total, static_cast<int>(k) + 3, countText(totals[k]));
  ui::ShadeAlternateRows(Grid1, 1);
}

RegisterLayout Mvts_Categ::layout() const {
  // All 14 columns are laid out, since this grid has no record number at its end. Every printed
  // cell is padded, titles included.
  return {"Registre des Mouvements d'animaux (Lots et Catégories) - " + session::g_RefDate, 14, padCellTo10};
}

FORMS_REGISTER(Mvts_Lots_Histo);
FORMS_REGISTER(Mvts_Bat_Histo);
FORMS_REGISTER(Mvts_Categ);

}  // namespace movements

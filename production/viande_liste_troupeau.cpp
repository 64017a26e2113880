/*
 * Shows the herd as a grid of animals, each joined to its last weighing, and lets the user sort
 * it, search it or copy rows to another window. LoadMeatHerd builds the normal list and defers the
 * writing of its rows. A double-click records ChosenColumn and opens the pop-up menu; the sort and
 * search handlers then work on that column. These three paths share LastWeighings for the join,
 * fillHerdRow for the writing and session::g_RefDate for the ages, which Form_Load must set before
 * the first load.
 */
#include "production/viande_liste_troupeau.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "production/meat_grid.h"
#include "production/shown_number_index.h"
#include "ui/animal_list.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/input_boxes.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"
#include "ui/herd_filter.h"
#include "ui/herd_rows.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace production {

namespace {

// Each animal's last weighing (the highest record number), by its shown national number, read in
// one pass over the weighing file.
class LastWeighings {
 public:
  // The file's bytes read once: each shown number keeps the slot of its highest record, whose
  // fields are read when its animal's row is written.
  LastWeighings() {
    using W = store::WeighingRecord;
    // Static, so the column is looked up by name once and reused by later passes.
    static const store::Column<W> shown("ShownNationalNo");
    const std::int32_t count = store::readCounter(store::WeighingCounter);
    store::SlotFile file(store::WeighingFile, W::SlotLength);
    // The smaller of the counter and the slots present is read, so a counter ahead of the file
    // does not ask for slots past its end.
    bytes_ = file.readBlock(1, std::min(count, file.slotCount()));
    std::string decoded;
    // Positions count from 0 here, while the animal block in LoadMeatHerd is walked from 1.
    const store::SlotBlock block(bytes_, W::SlotLength, 0);
    for (std::int32_t at = 0; at < block.count(); ++at) {
      // The key of a slot a few places on is fetched while this one is looked up.
      const store::Slot slot = block.slot(at);
      // The test on at + 8 keeps the look-ahead inside the block during the last eight slots.
      if (block.holds(at + 8)) __builtin_prefetch(shown.raw(block.slot(at + 8)).data());
      if (shown.marksDeleted(slot)) continue;
      // Plain ASCII numbers are their own key; any other text is decoded from the code page.
      last_.put(shown.trimmed(slot, decoded), static_cast<std::uint32_t>(at));
    }
  }
  // The slot of the animal's last weighing; empty when it has none.
  store::Slot of(const std::string& shownNo) const {
    // The stored position counts from 0, so the block below must be built with the same base 0 as
    // in the constructor; another base would return a different animal's weighing.
    const std::uint32_t* slot = last_.find(shownNo);
    if (!slot) return {};
    return store::SlotBlock(bytes_, store::WeighingRecord::SlotLength, 0)
        .slot(static_cast<std::int32_t>(*slot));
  }

 private:
  store::SlotBytes bytes_;
  ShownNumberIndex last_;
};

// The ages are counted to `refDate`.
void fillHerdRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a, const LastWeighings& weighings,
                 const std::string& refDate) {
  // The weighing is matched on the shown national number, not on the record number, so both files
  // must write that number the same way.
  fillMeatHerdRow(grid, row, {a, weighings.of(store::shownNationalNo(a)), refDate});
}

}  // namespace

Viande_ListeTroupeau::Viande_ListeTroupeau()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List1(add<forms::ListBox>("List1")),
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      List10(add<forms::ListBox>("List10")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  move(0, 0, 14520, 7200);
  Grid1.move(0, 0, 14400, 6600);
  Grid1.setCols(MeatCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  // The animals chosen are rows: the rows dragged over show whole as chosen.
  Grid1.selectionMode = forms::FlexGrid::ByRow;
  Grid1.onMouseDown = [this](int b, int s, double x, double y) { Grid1_MouseDown(b, s, x, y); };
  List0.setVisible(false);
  List1.setVisible(false);
  // This is the working list that sortList hands to SortedListBoxSort; List0 instead keeps the
  // record numbers of the listed animals.
  List1.sorted = true;
  List10.setVisible(false);
  buildSearchFrames();

  MenuFlotItems = ui::BuildRegisterPopup(*this, MenuFlot, "MenuFlotSepar", {});
}

void Viande_ListeTroupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  // Set before the load, because LoadMeatHerd copies this date for the ages of its rows.
  session::g_RefDate = base::formatDate(forms::rt().today());
  LoadMeatHerd();
}

void Viande_ListeTroupeau::LoadMeatHerd() {
  resetMeatGrid(Grid1);
  hideMeatColumns(Grid1, readMeatSettings());
  List0.clear();
  // The two files' bytes read once and kept for the rows: one pass over the animals decides which
  // are listed from four fields of each slot, and a row is written when it is first shown.
  using A = store::AnimalRecord;
  static const store::Column<A> recNo("RecNo");
  static const store::Column<A> country("CountryCode");
  static const store::Column<A> number("NationalNo");
  static const store::Column<A> exit("ExitMarker");
  static const store::Column<A> herdType("HerdType");
  // What the deferred rows need after LoadMeatHerd has returned. The date is a copy, so a row
  // first shown later still has its ages counted to the same day as the others.
  struct Herd {
    store::SlotBytes animals;
    std::vector<std::int32_t> listed;  // the slots of the listed animals, in file order
    LastWeighings weighings;
    std::string refDate = session::g_RefDate;  // the ages as of the load
    A scratch;                                 // its texts keep their storage from row to row
  };
  // Creating this also reads the weighing file, through the LastWeighings member.
  auto herd = std::make_shared<Herd>();
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  const store::SlotFile animals(store::AnimalsFile, A::SlotLength);
  herd->animals = animals.readBlock(1, std::min(count, animals.slotCount()));
  std::string countryText, numberText, shownText;
  const store::SlotBlock slots(herd->animals, A::SlotLength);
  for (std::int32_t at = 1; at <= slots.count(); ++at) {
    const store::Slot bytes = slots.slot(at);
    number.textInto(bytes, numberText);
    if (!hasNumberValue(numberText)) continue;
    // A non-blank first character marks an animal that has left; it is listed when g_ShowExited is
    // not 0.
    if (exit.raw(bytes).front() != ' ' && session::g_ShowExited == 0) continue;
    if (!ui::HerdFilterPasses(herdType.int16(bytes))) continue;
    country.textInto(bytes, countryText);
    writeShownNationalNo(shownText, countryText, numberText);
    List0.addItem(shownText);
    // The record number goes on the item just added, so List0 and `listed` gain one entry together
    // for each animal kept.
    List0.setItemData(List0.newIndex(), recNo.int16(bytes));
    herd->listed.push_back(at);
  }
  const int rows = static_cast<int>(herd->listed.size());
  // At least two rows remain, the title and one more: 0 or 1 animal gives 2 rows, 40 animals give
  // 41.
  Grid1.setRows(std::max(2, rows + 1));
  // The lambda holds a share of `herd`, which keeps the bytes alive as long as the grid may still
  // ask for rows. Row 0 is the title, so row 1 is listed[0]. The scratch record is overwritten by
  // each row, so rows must be written one at a time.
  Grid1.deferRows(1, rows, [grid = &Grid1, herd](int row) {
    const std::int32_t at = herd->listed[static_cast<std::size_t>(row - 1)];
    store::decodeInto(herd->scratch, store::SlotBlock(herd->animals, A::SlotLength).slot(at));
    fillHerdRow(*grid, row, herd->scratch, herd->weighings, herd->refDate);
  });
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Viande_ListeTroupeau::MenuFlotEnsemble_Click() { LoadMeatHerd(); }

void Viande_ListeTroupeau::Grid1_DblClick() {
  ChosenColumn = static_cast<std::int16_t>(Grid1.colSel());
  const int row = Grid1.rowSel();
  // The menu opens on the columns up to MeatCategory and on MeatLot; a double-click elsewhere
  // stops here.
  if (ChosenColumn > MeatCategory && ChosenColumn != MeatLot) return;
  Grid1.setRow(row);
  session::g_CurAnimalNo = base::valAs<std::int16_t>(Grid1.textMatrix(row, MeatRecordNo));
  // A row whose record number reads as 0 holds no animal to act on.
  if (session::g_CurAnimalNo == 0) return;
  // The stripes are redone before the clicked cell is coloured, so that its dark mark is painted
  // last.
  ui::ReshadeAlternateRows(Grid1);
  Grid1.setCellBack(row, ChosenColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(row, ChosenColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot);
}

void Viande_ListeTroupeau::Grid1_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  // Button 2 is the right button; the rows go to Grid2 of the "Viande" window. Nothing happens if
  // that window is not found or has no grid of that name.
  if (button != 2) return;
  forms::Form* meat = forms::rt().find("Viande");
  if (!meat) return;
  auto* target = dynamic_cast<forms::FlexGrid*>(meat->findControl("Grid2"));
  if (target) ui::CopyHerdRows(Grid1, *target, MeatCols);
}

void Viande_ListeTroupeau::sortList(bool descending) {
  const int col = ChosenColumn;
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  std::vector<store::AnimalRecord> records;
  // Empty until `prepare` has run; the key and row callbacks below dereference it, so `prepare`
  // must come first.
  std::optional<LastWeighings> weighings;
  // Record numbers start at 1 and the vector at 0, so n must be between 1 and the highest number
  // seen by `prepare`.
  auto animal = [&](int n) -> const store::AnimalRecord& { return records[static_cast<std::size_t>(n - 1)]; };
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = MeatCols - 1;
  // Reads the animals no further than the highest record number listed. The resize then fills up
  // with blank records if the file is shorter: for numbers 3, 12 and 7 with 10 slots, 10 are read
  // and 2 blanks added, so animal(12) stays within the vector.
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records = animals.readAll(std::min<std::int32_t>(highest, animals.slotCount()));
    records.resize(static_cast<std::size_t>(highest));
    weighings.emplace();
  };
  const std::string& refDate = session::g_RefDate;
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    const store::AnimalRecord& a = animal(n);
    return ui::ColumnSortKey(meatHerdColumns(), col, {a, weighings->of(store::shownNationalNo(a)), refDate});
  };
  rq.writeTitles = [&] {
    resetMeatGrid(Grid1);
    hideMeatColumns(Grid1, readMeatSettings());
  };
  rq.fillRow = [&](int row, int n) { fillHerdRow(Grid1, row, animal(n), *weighings, session::g_RefDate); };
  // The callbacks refer to locals of this method, so the sort has to finish with them before it
  // returns; rows cannot be deferred here as they are in LoadMeatHerd.
  ui::SortedListBoxSort(rq);
}

void Viande_ListeTroupeau::MenuFlotTriPlus_Click() { sortList(false); }

void Viande_ListeTroupeau::MenuFlotTriMoins_Click() { sortList(true); }

// ---- search ---------------------------------------------------------------------------------

ui::SearchPanelSet Viande_ListeTroupeau::searchPanels() {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .lots = {Grid10, ui::LotOrder::RecordOrder},
          .list = &ListeRecherches,
          .pickList = "Propos/Animaux/Catégories.fic",
          .trimmedCriterion = true};
}

void Viande_ListeTroupeau::buildSearchFrames() {
  // The first number of each entry is the panel's index. The button list below names the same
  // five, so a new panel has to be added in both places.
  ui::AddSearchPanels(FrameRecherche, {{1, 2520, 600, 3855, 975},
                                       {2, 4320, 1440, 3855, 975},
                                       {3, 5760, 2280, 4815, 975},
                                       {5, 600, 120, 2895, 4215},
                                       {10, 2400, 360, 11295, 3975}});
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  ui::PlaceLotGrid(FrameRecherche(10), Grid10);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 10}, true,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  // Runs after the boxes have been added, since it wires those that exist by then. The index is
  // captured by value, so each handler keeps its own.
  for (int i : Text.indexes()) {
    auto& t = Text(i);
    t.onLostFocus = [this, i] { Text_LostFocus(i); };
    t.onKeyPress = [this, i](int& k) { Text_KeyPress(i, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  ui::WireSearchNumberBoxes(TextNb);
}

void Viande_ListeTroupeau::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Viande_ListeTroupeau::MenuFlotRecherche_Click() {
  ui::OpenColumnSearch(searchPanels(), Grid1, ChosenColumn,
                       ui::ColumnSearchPanel(meatHerdColumns(), ChosenColumn));
}

void Viande_ListeTroupeau::CommandChercher_Click(int index) {
  // Checked before anything is cleared, so a refused criterion leaves the present list on screen.
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ChosenColumn;
  const ui::GridColumns<MeatHerdRow> columns = meatHerdColumns();
  // Null when the chosen column has no search; panel 0 and a text test then stand in, and the test
  // below is not reached.
  const ui::ColumnSearch<MeatHerdRow>* searched = ui::SearchOfColumn(columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), searched ? searched->panel : 0);
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);

  resetMeatGrid(Grid1);
  hideMeatColumns(Grid1, readMeatSettings());
  List0.clear();
  // Every animal of the file takes part, whatever the herd filter and the exits.
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  const std::vector<store::AnimalRecord> all = animals.readAll(std::min(count, animals.slotCount()));
  // Holds positions in `all`, not record numbers: three animals give 0, 1, 2.
  std::vector<int> everyAnimal(all.size());
  std::iota(everyAnimal.begin(), everyAnimal.end(), 0);
  const LastWeighings weighings;
  const std::string& refDate = session::g_RefDate;
  const auto found =
      ui::Narrow(everyAnimal, ui::Examine::FirstToLast, [&](int k) -> std::optional<std::string> {
        const store::AnimalRecord& a = all[static_cast<std::size_t>(k)];
        if (base::val(a.NationalNo) == 0) return std::nullopt;
        if (!searched) return std::string();  // a column without a search keeps every animal
        return meets.found(
            ui::SearchedValue(columns, col, {a, weighings.of(store::shownNationalNo(a)), refDate}));
      });
  // When nothing is found the normal herd is loaded again, which refills List0 as well; the loop
  // below then has nothing to add.
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [&](int row, int k) {
                              fillHerdRow(Grid1, row, all[static_cast<std::size_t>(k)], weighings,
                                          session::g_RefDate);
                            },
                        .lastFoundFirst = false,
                        .said = asked.criterion,
                        .whenNothing = [this] { LoadMeatHerd(); }});
  // The list holds the animals found by their record numbers.
  for (const ui::Found& f : found) {
    List0.addItem("");
    List0.setItemData(List0.newIndex(), all[static_cast<std::size_t>(f.n)].RecNo);
  }
}

void Viande_ListeTroupeau::Text_KeyPress(int index, int& keyAscii) {
  ui::LetterCodeBox(keyAscii, index == 1);
}

void Viande_ListeTroupeau::Text_LostFocus(int index) {
  // Box 1 holds the country code, which is checked on leaving; the other boxes just have their
  // focus colours taken off.
  if (index == 1)
    ui::CountryCodeCheck(Text(1));
  else
    ui::FocusColoursOut(Text(index));
}

FORMS_REGISTER(Viande_ListeTroupeau);

}  // namespace production

// The meat register's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" narrows the listed weighings to those that match, "X" hides every frame.
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "base/convert.h"
#include "production/meat_grid.h"
#include "production/viande.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/entry_records.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_columns.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace production {

namespace {

using W = store::WeighingRecord;

}  // namespace

// Opening, checking and reading a search all go through this one description, built afresh at each
// call, so a control added to the frames has to be named here to take part in a search.
ui::SearchPanelSet Viande::searchPanels() {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .dates = &MaskEdBoxDate,
          .lots = {Grid10, ui::LotOrder::HighestFirst},
          .list = &ListeRecherches,
          .pickList = "Propos/Animaux/Catégories.fic",
          .periodTitle = "Consultations - Dates Début et Fin",
          .trimmedCriterion = true};
}

// The frames come first because the later calls put their boxes inside them, and the boxes exist
// before the handlers are wired to them.
void Viande::buildSearchFrames() {
  ui::AddSearchPanels(FrameRecherche, ui::RegisterSearchPanelPlaces);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  // The helper numbers its labels from its own start; adding 6 shifts them within LotLabel1, so
  // its label 0 becomes LotLabel1(6).
  ui::AddPeriodBoxes(
      FrameRecherche(8), [this](int i) -> forms::Label& { return LotLabel1.add(6 + i); }, MaskEdBoxDate,
      CommandDate8, [this](int i) { CommandDate8_Click(i); });
  ui::WirePeriodBoxes(MaskEdBoxDate, [this](int i) { MaskEdBoxDate_LostFocus(i); });
  ui::PlaceLotGrid(FrameRecherche(10), Grid10);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 8, 10}, true,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  ui::WireSearchTextBoxes(Text);
  ui::WireSearchNumberBoxes(TextNb);
}

void Viande::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Viande::MenuFlotRecherche_Click() {
  ListeRecherches.clear();
  ui::OpenColumnSearch(searchPanels(), Grid1, ClickedColumn,
                       ui::ColumnSearchPanel(meatColumns(), ClickedColumn));
}

void Viande::CommandChercher_Click(int index) {
  // The check comes before anything is cleared, so a refused criterion leaves the grid and the
  // lists as they were.
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ClickedColumn;
  const ui::GridColumns<MeatRow> columns = meatColumns();
  // Null when the clicked column has no search; the panel, the test and the narrowing below each
  // allow for it.
  const ui::ColumnSearch<MeatRow>* searched = ui::SearchOfColumn(columns, col);

  // The register's titles and standard widths: the column settings are not applied here.
  resetMeatGrid(Grid1);

  // The listed weighings' bytes, read at once up to the highest listed number; each row found is
  // written from them when it is first shown.
  const std::vector<int> listed = ui::ListedNumbers(List0Bis);
  const store::SlotFile file(store::WeighingFile, W::SlotLength);
  // The read stops at the end of the file even when a listed number lies beyond it: with 3, 9 and
  // 5 listed and 7 slots, slots 1 to 7 are read and 9 is dropped by the holds test. An empty list
  // reads nothing.
  const int highest =
      std::min(listed.empty() ? 0 : *std::max_element(listed.begin(), listed.end()), file.slotCount());
  // Shared ownership, because the rows are filled after this method has returned: the fillRow
  // closure keeps its own reference to the bytes that the block was built on.
  const auto bytes =
      std::make_shared<const store::SlotBytes>(highest > 0 ? file.readBlock(1, highest) : store::SlotBytes());
  const store::SlotBlock block(*bytes, W::SlotLength);

  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), searched ? searched->panel : 0);
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const auto found = ui::Narrow(listed, ui::Examine::LastToFirst, [&](int n) -> std::optional<std::string> {
    if (!block.holds(n)) return std::nullopt;
    if (!searched) return std::string();  // a column without a search keeps every row
    // The value tested comes from the record's bytes, not from the grid, which was reset above.
    return meets.found(ui::SearchedValue(columns, col, MeatRow{block.slot(n)}));
  });
  List0ter.clear();
  // List0Bis is where the next "Chercher" takes its numbers from, so what this call leaves in it
  // is what a further search narrows.
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow = [grid = &Grid1, bytes, block](
                                       int row, int n) { fillMeatRow(*grid, row, block.slot(n)); },
                        .deferred = true,
                        .lists = {{&List0ter, false}, {&List0Bis, true}},
                        .said = asked.criterion,
                        .whenNothing = [this] { RefreshMeatRegister(); },
                        .hidePanels = &FrameRecherche});
}

}  // namespace production

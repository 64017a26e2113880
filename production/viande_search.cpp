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
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace production {

namespace {

using W = store::WeighingRecord;

// The searchable columns of the register.
constexpr ui::SearchColumn Columns[] = {
    {1, 1, ui::Meets::Text},   {2, 2, ui::Meets::Text},  {3, 3, ui::Meets::Text},   {4, 5, ui::Meets::Picked},
    {5, 8, ui::Meets::Period}, {7, 10, ui::Meets::Text}, {17, 8, ui::Meets::Period}};

int panelOf(int column) { return ui::PanelOfSearchColumn(Columns, column); }

// A weighing's value in a searchable column, read in its slot (kept in `scratch` when decoded).
std::string_view valueIn(int column, std::string_view slot, std::string& scratch) {
  static const store::Column<W> shown("ShownNationalNo"), work("WorkNo"), name("Name"), category("Category"),
      date("WeighingDate"), lot("Lot"), target("TargetWeightDate");
  switch (column) {
    case 1: return shown.trimmed(slot, scratch);
    case 2: return scratch = base::format(work.int16(slot), "0000");
    case 3: return name.trimmed(slot, scratch);
    case 4: return category.trimmed(slot, scratch);
    case 5: return date.trimmed(slot, scratch);
    case 7: return lot.trimmed(slot, scratch);
    case 17: return target.trimmed(slot, scratch);
    default: return {};
  }
}

}  // namespace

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

void Viande::buildSearchFrames() {
  ui::AddSearchPanels(FrameRecherche, ui::RegisterSearchPanelPlaces);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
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
  ui::OpenColumnSearch(searchPanels(), Grid1, ClickedColumn, panelOf(ClickedColumn));
}

void Viande::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ClickedColumn;
  const ui::SearchColumn* searched = ui::FindSearchColumn(Columns, col);

  // The register's titles and standard widths: the column settings are not applied here.
  resetMeatGrid(Grid1);

  // The listed weighings' bytes, read at once up to the highest listed number; each row found is
  // decoded when it is first shown.
  const std::vector<int> listed = ui::ListedNumbers(List0Bis);
  const store::SlotFile file(store::WeighingFile, W::SlotLength);
  const int highest =
      std::min(listed.empty() ? 0 : *std::max_element(listed.begin(), listed.end()), file.slotCount());
  const auto bytes = std::make_shared<const std::string>(highest > 0 ? file.readBlock(1, highest) : "");
  const store::SlotBlock block(*bytes, W::SlotLength);

  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), panelOf(col));
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  std::string scratch;
  const auto found = ui::Narrow(listed, ui::Examine::LastToFirst, [&](int n) -> std::optional<std::string> {
    if (!block.holds(n)) return std::nullopt;
    if (!searched) return std::string();  // a column without a search keeps every row
    return meets.found(valueIn(col, block.slot(n), scratch));
  });
  List0ter.clear();
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [grid = &Grid1, bytes, block, w = std::make_shared<W>()](int row, int n) {
                              store::decodeInto(*w, block.slot(n));
                              fillRegisterRow(*grid, row, *w);
                            },
                        .deferred = true,
                        .lists = {{&List0ter, false}, {&List0Bis, true}},
                        .said = asked.criterion,
                        .whenNothing = [this] { RefreshMeatRegister(); },
                        .hidePanels = &FrameRecherche});
}

}  // namespace production

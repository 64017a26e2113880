// The meat register's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" narrows the listed weighings to those that match, "X" hides every frame.
#include <algorithm>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "base/convert.h"
#include "production/meat_grid.h"
#include "production/viande.h"
#include "session/program.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/search_panels.h"

namespace production {

namespace {

// The panel of each searchable column of the register.
constexpr ui::ColumnPanel ColumnPanels[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 8}, {7, 10}, {17, 8}};

int panelOf(int column) { return ui::PanelOfColumn(ColumnPanels, column); }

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
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), panelOf(col));
  auto matches = [&](const store::WeighingRecord& w) {
    switch (col) {
      case 1: return ui::equalTrimmed(w.ShownNationalNo, asked.criterion);
      case 2: return base::format(w.WorkNo, "0000") == asked.criterion;
      case 3: return ui::equalTrimmed(w.Name, asked.criterion);
      case 4: return ui::oneOf(w.Category, asked.picked);
      case 5: return ui::inPeriod(asked.startKey, asked.endKey, w.WeighingDate);
      case 7: return ui::equalTrimmed(w.Lot, asked.criterion);
      case 17: return ui::inPeriod(asked.startKey, asked.endKey, w.TargetWeightDate);
      default: return true;
    }
  };

  // The register's titles and standard widths: the column settings are not applied here.
  resetMeatGrid(Grid1);

  // The listed weighings only, in one pass over the file's bytes up to the highest listed number;
  // only those are decoded.
  std::vector<std::int32_t> listed;
  std::int32_t highest = 0;
  for (int i = 0; i < List0Bis.listCount(); ++i) {
    listed.push_back(List0Bis.itemData(i));
    highest = std::max(highest, listed.back());
  }
  using W = store::WeighingRecord;
  store::SlotFile file(store::WeighingFile, W::SlotLength);
  highest = std::min(highest, file.slotCount());
  std::vector<bool> wanted(static_cast<std::size_t>(std::max(highest, 0)) + 1, false);
  for (std::int32_t n : listed)
    if (n >= 1 && n <= highest) wanted[static_cast<std::size_t>(n)] = true;
  std::vector<std::optional<W>> records(wanted.size());
  if (highest > 0)
    file.scan(1, highest, [&](std::int32_t n, std::string_view bytes) {
      if (wanted[static_cast<std::size_t>(n)]) records[static_cast<std::size_t>(n)] = store::decode<W>(bytes);
    });
  auto record = [&](std::int32_t n) -> const W* {
    return n >= 1 && n <= highest && records[static_cast<std::size_t>(n)]
               ? &*records[static_cast<std::size_t>(n)]
               : nullptr;
  };
  std::vector<std::int32_t> found;
  List0ter.clear();
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    const store::WeighingRecord* w = record(*it);
    if (!w || !matches(*w)) continue;
    found.push_back(*it);
    List0ter.addItem("");
    List0ter.setItemData(List0ter.newIndex(), w->RecNo);
  }
  if (found.empty()) {
    forms::MsgBox(asked.criterion + "\r Rien en fichier", forms::mb::Critical);
    RefreshMeatRegister();
    return;
  }
  Grid1.setRows(static_cast<int>(found.size()) + 1);
  int row = 0;
  List0Bis.clear();
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const store::WeighingRecord* w = record(*it);
    if (!w) continue;
    fillRegisterRow(Grid1, ++row, *w);
    List0Bis.addItem("");
    List0Bis.setItemData(List0Bis.newIndex(), *it);
  }
  ui::shadeAlternateRows(Grid1, 1);
  ui::HideSearchPanels(FrameRecherche);
}

}  // namespace production

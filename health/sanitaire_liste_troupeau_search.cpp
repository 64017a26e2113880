// The health herd list's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" keeps the listed animals that match (a further search narrows them again; a search
// that finds nothing lists the whole herd again), "X" hides every frame.
#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "health/sanitaire_liste_troupeau.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/search_panels.h"

namespace health {

namespace {

constexpr int kCols = 14;
constexpr const char* NothingFound = "\r Rien en fichier pour cette période";

// The live interventions of each animal, by slot number, the one appended first first. Only the
// key fields are read here.
std::vector<std::vector<std::int32_t>> interventionsByAnimal(const std::vector<std::string>& slots,
                                                             std::int32_t animals) {
  std::vector<std::vector<std::int32_t>> of(static_cast<std::size_t>(std::max(0, animals)) + 1);
  const auto& key = store::fieldNamed<store::MedicRecord>("ShownNationalNo");
  const auto& animal = store::fieldNamed<store::MedicRecord>("AnimalKey");
  std::int32_t n = 0;
  for (const auto& slot : slots) {
    ++n;
    if (slot.compare(key.offset, 3, store::DeletedMarker) == 0) continue;
    const auto a = std::bit_cast<std::int16_t>(
        store::codec_detail::loadLittleEndian<std::uint16_t>(slot.data() + animal.offset));
    if (a < 1 || a > animals) continue;
    of[static_cast<std::size_t>(a)].push_back(n);
  }
  return of;
}

// The panel of each searchable column of the list.
// "Rappel" holds "Oui" or "Non", no date: it has no search.
constexpr ui::ColumnPanel ColumnPanels[] = {{2, 1}, {3, 2}, {4, 3}, {5, 10}, {6, 5}, {8, 8}, {9, 3}, {12, 8}};

int panelOf(int column) { return ui::PanelOfColumn(ColumnPanels, column); }

}  // namespace

ui::SearchPanelSet Sanitaire_ListeTroupeau::searchPanels() {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .dates = &MaskEdBoxDate,
          .lots = {Grid10, ui::LotOrder::RecordOrder},
          .list = &ListeRecherches,
          .pickList = "Propos/Animaux/Catégories.fic",
          .nationalNoChecked = false,
          .trimmedCriterion = true};
}

void Sanitaire_ListeTroupeau::buildSearchFrames() {
  ui::AddSearchPanels(FrameRecherche, {{1, 600, 1200, 3855, 975},
                                       {2, 1320, 1680, 3855, 975},
                                       {3, 1560, 2160, 4815, 975},
                                       {5, 5880, 600, 2895, 4215},
                                       {8, 7080, 1200, 4575, 1455},
                                       {10, 1800, 600, 11295, 3975}});
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  ui::AddPeriodBoxes(
      FrameRecherche(8), [this](int i) -> forms::Label& { return LabelRecherche.add(i); }, MaskEdBoxDate,
      CommandDate8, [this](int i) { CommandDate8_Click(i); });
  for (int i = 0; i < 2; ++i) ui::wireDateBox(MaskEdBoxDate(i));
  ui::PlaceLotGrid(FrameRecherche(10), Grid10);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 8, 10}, false,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  ui::WireSearchTextBoxes(Text);
  ui::WireSearchNumberBoxes(TextNb);

  // The period boxes' calendar: a button opens it for its box.
  Calendar = ui::buildCalendarFrame(*this, 9960, 2760);
  ui::wireCalendarFrame(Calendar, MaskEdBoxDate);
}

void Sanitaire_ListeTroupeau::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Sanitaire_ListeTroupeau::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire_ListeTroupeau::MenuFlotRecherche2_Click() {
  ui::OpenColumnSearch(searchPanels(), Grid1, ClickedColumn, panelOf(ClickedColumn));
}

void Sanitaire_ListeTroupeau::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ClickedColumn;
  // The columns without a box of their own read the text of panel 3.
  const std::string typed = ui::SearchCriterion(searchPanels(), col == 2   ? 1
                                                                : col == 3 ? 2
                                                                : col == 5 ? 10
                                                                           : 3);
  const std::vector<std::string> picked =
      col == 6 ? ui::SelectedItems(ListeRecherches) : std::vector<std::string>();
  const std::string from = ui::periodKey(MaskEdBoxDate(0).text());
  const std::string to = ui::periodKey(MaskEdBoxDate(1).text());

  resetGrid();
  Grid1.setRows(2);

  // The animal and intervention files read once for every animal examined.
  store::SlotFile animalsFile(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount =
      std::max(0, std::min(store::readCounter(store::AnimalsCounterFile), animalsFile.slotCount()));
  const std::vector<std::string> animalSlots = animalsFile.readRange(1, animalCount);
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  const std::vector<std::string> medic = medicFile.readRange(
      1, std::max(0, std::min(store::readCounter(store::InterventionCountFile), medicFile.slotCount())));
  const auto interventions = interventionsByAnimal(medic, animalCount);

  // The value of the animal that meets the criterion; nothing when it does not.
  store::AnimalRecord a;
  store::MedicRecord r;
  std::string said;
  auto found = [&](std::int32_t n) -> std::optional<std::string> {
    switch (col) {
      case 2:
        said = typed;
        if (ui::equalTrimmed(store::shownNationalNo(a), typed)) return base::trim(typed);
        break;
      case 3:
        said = typed;
        if (base::format(a.WorkNo, "0000") == typed) return typed;
        break;
      case 4:
        said = typed;
        if (base::trim(a.Name) == typed) return typed;
        break;
      case 5:
        said = typed;
        if (ui::equalTrimmed(a.Lot, typed)) return base::trim(typed);
        break;
      case 6:
        said = picked.empty() ? std::string() : picked.back();
        if (ui::oneOf(a.Category, picked)) return base::trim(a.Category);
        break;
      case 8:
      case 9:
      case 10:
      case 12: {
        said.clear();
        const auto& own = interventions[static_cast<std::size_t>(n)];
        for (auto m = own.rbegin(); m != own.rend(); ++m) {
          store::decodeInto(r, medic[static_cast<std::size_t>(*m - 1)]);
          if (col == 9 || col == 10) said = typed;
          const std::string& value = col == 8    ? r.InterventionDate
                                     : col == 12 ? r.TreatmentEnd
                                     : col == 9  ? r.Affection
                                                 : r.PrescriptionNo;
          if (col == 8 || col == 12) {
            if (ui::inPeriod(from, to, value)) return ui::periodKey(value);
          } else if (base::trim(value) == typed) {
            return typed;
          }
        }
        break;
      }
      default: said.clear(); break;  // the other columns have no criterion
    }
    return std::nullopt;
  };

  // The listed animals from the last to the first; the matches are kept in that order.
  List0ter.clear();
  std::vector<std::int32_t> matched;
  for (int i = List0Bis.listCount() - 1; i >= 0; --i) {
    const std::int32_t n = List0Bis.itemData(i);
    if (n < 1 || n > animalCount) continue;
    store::decodeInto(a, animalSlots[static_cast<std::size_t>(n - 1)]);
    if (const auto value = found(n)) {
      List0ter.addItem(*value);
      List0ter.setItemData(List0ter.newIndex(), n);
      matched.push_back(n);
    }
  }
  if (matched.empty()) {
    forms::MsgBox(said + NothingFound, forms::mb::Critical);
    LoadHealthHerd();
    return;
  }

  // The animals found, in the order they were listed, each with its last intervention; they
  // replace the rows the last load kept of them.
  keepLoadedRows();
  Grid1.setRows(std::max(2, static_cast<int>(matched.size()) + 1));
  int row = 0;
  for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
    const std::int32_t n = *it;
    store::decodeInto(a, animalSlots[static_cast<std::size_t>(n - 1)]);
    const auto& own = interventions[static_cast<std::size_t>(n)];
    const std::int32_t medicNo = own.empty() ? 0 : own.back();
    auto cells = rowOf(a, medicNo,
                       medicNo >= 1 && static_cast<std::size_t>(medicNo) <= medic.size()
                           ? std::string_view(medic[static_cast<std::size_t>(medicNo - 1)])
                           : std::string_view());
    ++row;
    for (int c = 0; c < kCols; ++c) Grid1.setTextMatrix(row, c, cells[static_cast<std::size_t>(c)]);
    rows_[n] = std::move(cells);
  }
  List0Bis.clear();
  for (int i = 0; i < List0ter.listCount(); ++i) {
    List0Bis.addItem(List0ter.list(i));
    List0Bis.setItemData(List0Bis.newIndex(), List0ter.itemData(i));
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

}  // namespace health

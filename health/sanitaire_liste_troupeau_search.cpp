// The health herd list's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" keeps the listed animals that match (a further search narrows them again; a search
// that finds nothing lists the whole herd again), "X" hides every frame.
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "health/sanitaire_liste_troupeau.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/health_records.h"
#include "store/column.h"
#include "store/records.h"
#include "store/slot_block.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace health {

namespace {

constexpr const char* NothingFound = "\r Rien en fichier pour cette période";

// The live interventions of each animal, by slot number, the one appended first first: those of
// animal a are `numbers[first[a] .. first[a + 1])`. Only the key fields are read here.
struct InterventionsByAnimal {
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> numbers;
  std::span<const std::int32_t> of(std::int32_t a) const {
    const auto at = static_cast<std::size_t>(a);
    return std::span(numbers).subspan(static_cast<std::size_t>(first[at]),
                                      static_cast<std::size_t>(first[at + 1] - first[at]));
  }
};

InterventionsByAnimal interventionsByAnimal(const store::SlotBlock& slots, std::int32_t animals) {
  static const store::Column<store::MedicRecord> key("ShownNationalNo"), animal("AnimalKey");
  const auto size = static_cast<std::size_t>(std::max(0, animals)) + 2;
  InterventionsByAnimal by{std::vector<std::int32_t>(size, 0), {}};
  auto animalOf = [&](std::int32_t n) -> std::int16_t {
    const store::Slot slot = slots.slot(n);
    if (key.marksDeleted(slot)) return 0;
    const std::int16_t a = animal.int16(slot);
    if (a < 1 || a > animals) return 0;
    return a;
  };
  // Counted first, then placed: two passes over the key fields, no list per animal.
  for (std::int32_t n = 1; n <= slots.count(); ++n)
    if (const std::int16_t a = animalOf(n)) ++by.first[static_cast<std::size_t>(a) + 1];
  for (std::size_t a = 1; a < size; ++a) by.first[a] += by.first[a - 1];
  by.numbers.resize(static_cast<std::size_t>(by.first[size - 1]));
  std::vector<std::int32_t> next(by.first.begin(), by.first.end() - 1);
  for (std::int32_t n = 1; n <= slots.count(); ++n)
    if (const std::int16_t a = animalOf(n))
      by.numbers[static_cast<std::size_t>(next[static_cast<std::size_t>(a)]++)] = n;
  return by;
}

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
  for (int i = 0; i < 2; ++i) ui::WireDateBox(MaskEdBoxDate(i));
  ui::PlaceLotGrid(FrameRecherche(10), Grid10);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 8, 10}, false,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  ui::WireSearchTextBoxes(Text);
  ui::WireSearchNumberBoxes(TextNb);

  // The period boxes' calendar: a button opens it for its box.
  Calendar = ui::BuildCalendarFrame(*this, 9960, 2760);
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
}

void Sanitaire_ListeTroupeau::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Sanitaire_ListeTroupeau::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire_ListeTroupeau::MenuFlotRecherche2_Click() {
  // The prescription number opens no panel: "Chercher" on it reads the text of panel 3.
  const int panel = ClickedColumn == HealthHerdPrescriptionNo
                        ? 0
                        : ui::ColumnSearchPanel(healthHerdColumns(), ClickedColumn);
  ui::OpenColumnSearch(searchPanels(), Grid1, ClickedColumn, panel);
}

void Sanitaire_ListeTroupeau::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ClickedColumn;
  const auto columns = healthHerdColumns();
  const ui::ColumnSearch<HealthHerdRow>* searched = ui::SearchOfColumn(columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), searched ? searched->panel : 0);
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const bool period = searched && searched->meets == ui::Meets::Period;
  // The columns from the last intervention's on are met by any live intervention of the animal.
  const bool ofInterventions = col >= HealthHerdLastIntervention;

  resetGrid();
  Grid1.setRows(2);

  // The animal and intervention files read once, each in one block, for every animal examined;
  // the rows found are written from them when first shown.
  store::SlotFile animalsFile(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animalsFile);
  const auto animalBytes = std::make_shared<const store::SlotBytes>(animalsFile.readBlock(1, animalCount));
  const store::SlotBlock animalSlots(*animalBytes, store::AnimalRecord::SlotLength);
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  const auto medicBytes = std::make_shared<const store::SlotBytes>(
      medicFile.readBlock(1, store::countedRecords(store::InterventionCountFile, medicFile)));
  const store::SlotBlock medic(*medicBytes, store::MedicRecord::SlotLength);
  const auto interventions = interventionsByAnimal(medic, animalCount);
  auto animalSlot = [&](std::int32_t n) { return animalSlots.slot(n); };

  // An animal's value in the column, as its item in the list: the text asked, the animal's
  // category, or the period key of the date of its newest intervention in the period.
  const std::string criterion = base::trim(asked.criterion);
  auto foundAs = [&](const std::string& value) -> std::optional<std::string> {
    if (!meets(value)) return std::nullopt;
    if (period) return base::periodKey(value);
    if (searched->meets == ui::Meets::Picked) return value;
    return criterion;
  };
  auto find = [&](std::int32_t n) -> std::optional<std::string> {
    if (!searched) return std::nullopt;  // a column without a search finds nothing
    HealthHerdRow row{animalSlot(n), {}, 0};
    if (!ofInterventions) return foundAs(ui::SearchedValue(columns, col, row));
    const auto own = interventions.of(n);
    for (auto m = own.rbegin(); m != own.rend(); ++m) {
      row.intervention = medic.slot(*m);
      row.interventionNo = *m;
      if (auto value = foundAs(ui::SearchedValue(columns, col, row))) return value;
    }
    return std::nullopt;
  };

  // The listed animals from the last to the first; the matches are kept in that order.
  List0ter.clear();
  std::vector<int> listed;
  for (int n : ui::ListedNumbers(List0Bis))
    if (n >= 1 && n <= animalCount) listed.push_back(n);
  const auto found = ui::Narrow(listed, ui::Examine::LastToFirst, find);

  // Nothing found: the text asked is said, that of an intervention column only when the first
  // animal listed has an intervention.
  std::string said;
  if (searched && !period && !listed.empty())
    if (!ofInterventions || !interventions.of(listed.front()).empty()) said = asked.criterion;

  // The animals found, in the order they were listed, each with its last intervention; they
  // replace the rows the last load listed, and each is written when first shown.
  std::vector<std::pair<int, std::int32_t>> shown;  // animal, its last intervention (0: none)
  shown.reserve(found.size());
  for (const auto& f : found) {
    const auto own = interventions.of(f.n);
    shown.emplace_back(f.n, own.empty() ? 0 : own.back());
  }
  auto listedAs = [](int n, std::int32_t medicNo) { return Listed{n, medicNo}; };
  if (!found.empty()) {
    animalBytes_ = animalBytes;
    medicBytes_ = medicBytes;
    keepRowsLater([this, shown, listedAs] {
      for (const auto& [n, medicNo] : shown) rows_[n] = listedAs(n, medicNo);
    });
  }
  std::unordered_map<int, std::int32_t> lastOf(shown.begin(), shown.end());
  ui::ShowFound(found,
                {.grid = Grid1,
                 .fillRow =
                     [this, animalBytes, medicBytes, listedAs, lastOf = std::move(lastOf)](int row, int n) {
                       const auto it = lastOf.find(n);
                       writeRow(row, rowOf(*animalBytes, *medicBytes,
                                           listedAs(n, it == lastOf.end() ? 0 : it->second)));
                     },
                 .deferred = true,
                 .lists = {{&List0ter}, {&List0Bis}},
                 .itemText = [](const ui::Found& f) { return f.value; },
                 .said = said,
                 .nothingFound = NothingFound,
                 .whenNothing = [this] { LoadHealthHerd(); },
                 .firstCell = true});
}

}  // namespace health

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

constexpr int kCols = 14;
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
    const std::string_view slot = slots.slot(n);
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

// The searchable columns of the list. "Rappel" holds "Oui" or "Non", no date: it has no search.
// The prescription number opens no panel; its search reads the text of panel 3.
constexpr ui::SearchColumn Columns[] = {
    {2, 1, ui::Meets::Text},  {3, 2, ui::Meets::Text},   {4, 3, ui::Meets::Text},
    {5, 10, ui::Meets::Text}, {6, 5, ui::Meets::Picked}, {8, 8, ui::Meets::Period},
    {9, 3, ui::Meets::Text},  {10, 0, ui::Meets::Text},  {12, 8, ui::Meets::Period}};

int panelOf(int column) { return ui::PanelOfSearchColumn(Columns, column); }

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
  ui::OpenColumnSearch(searchPanels(), Grid1, ClickedColumn, panelOf(ClickedColumn));
}

void Sanitaire_ListeTroupeau::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ClickedColumn;
  const ui::SearchColumn* searched = ui::FindSearchColumn(Columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), col == 6 ? 5 : col == 10 ? 3 : panelOf(col));
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const std::string& typed = asked.criterion;

  resetGrid();
  Grid1.setRows(2);

  // The animal and intervention files read once, each in one block, for every animal examined;
  // the rows found are written from them when first shown.
  store::SlotFile animalsFile(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animalsFile);
  const auto animalBytes = std::make_shared<const std::string>(animalsFile.readBlock(1, animalCount));
  const store::SlotBlock animalSlots(*animalBytes, store::AnimalRecord::SlotLength);
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  const auto medicBytes = std::make_shared<const std::string>(
      medicFile.readBlock(1, store::countedRecords(store::InterventionCountFile, medicFile)));
  const store::SlotBlock medic(*medicBytes, store::MedicRecord::SlotLength);
  const auto interventions = interventionsByAnimal(medic, animalCount);
  auto animalSlot = [&](std::int32_t n) { return animalSlots.slot(n); };

  // An animal's value in the column, as its item in the list: the criterion, the animal's
  // category, or the period key of the date of its newest intervention in the period.
  static const store::Column<store::AnimalRecord> country("CountryCode"), number("NationalNo"),
      work("WorkNo"), name("Name"), lot("Lot"), category("Category");
  static const store::Column<store::MedicRecord> date("InterventionDate"), end("TreatmentEnd"),
      affection("Affection"), prescription("PrescriptionNo");
  std::string scratch;
  auto find = [&](std::int32_t n) -> std::optional<std::string> {
    const std::string_view slot = animalSlot(n);
    switch (col) {
      case 2:
        return meets(store::shownNationalNo(country.text(slot), number.text(slot)))
                   ? std::optional(base::trim(typed))
                   : std::nullopt;
      case 3: return meets(base::format(work.int16(slot), "0000")) ? std::optional(typed) : std::nullopt;
      case 4: return meets(name.trimmed(slot, scratch)) ? std::optional(typed) : std::nullopt;
      case 5: return meets(lot.trimmed(slot, scratch)) ? std::optional(base::trim(typed)) : std::nullopt;
      case 6: return meets.found(category.trimmed(slot, scratch));
      case 8:
      case 9:
      case 10:
      case 12: {
        const store::Column<store::MedicRecord>& field = col == 8    ? date
                                                         : col == 12 ? end
                                                         : col == 9  ? affection
                                                                     : prescription;
        const auto own = interventions.of(n);
        for (auto m = own.rbegin(); m != own.rend(); ++m) {
          const std::string_view value = field.trimmed(medic.slot(*m), scratch);
          if (!meets(value)) continue;
          return col == 8 || col == 12 ? base::periodKey(std::string(value)) : typed;
        }
        return std::nullopt;
      }
      default: return std::nullopt;  // the other columns have no criterion
    }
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
  if (!listed.empty()) {
    if (col >= 2 && col <= 6) said = typed;
    if ((col == 9 || col == 10) && !interventions.of(listed.front()).empty()) said = typed;
  }

  // The animals found, in the order they were listed, each with its last intervention; they
  // replace the rows the last load listed, and each is written when first shown.
  std::vector<std::pair<int, std::int32_t>> shown;  // animal, its last intervention (0: none)
  shown.reserve(found.size());
  for (const auto& f : found) {
    const auto own = interventions.of(f.n);
    shown.emplace_back(f.n, own.empty() ? 0 : own.back());
  }
  auto cellsOf = [animalBytes, medicBytes](int n, std::int32_t medicNo) {
    store::AnimalRecord a;
    store::decodeInto(a, store::SlotBlock(*animalBytes, store::AnimalRecord::SlotLength).slot(n));
    return rowOf(a, medicNo, store::SlotBlock(*medicBytes, store::MedicRecord::SlotLength).slot(medicNo));
  };
  if (!found.empty())
    keepRowsLater([this, shown, cellsOf] {
      for (const auto& [n, medicNo] : shown) rows_[n] = cellsOf(n, medicNo);
    });
  std::unordered_map<int, std::int32_t> lastOf(shown.begin(), shown.end());
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [this, cellsOf, lastOf = std::move(lastOf)](int row, int n) {
                              const auto it = lastOf.find(n);
                              const auto cells = cellsOf(n, it == lastOf.end() ? 0 : it->second);
                              for (int c = 0; c < kCols; ++c)
                                Grid1.setCellText(row, c, cells[static_cast<std::size_t>(c)]);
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

// The health herd list's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" keeps the listed animals that match (a further search narrows them again; a search
// that finds nothing lists the whole herd again), "X" hides every frame.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "health/sanitaire_liste_troupeau.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/health_records.h"
#include "store/column.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace health {

namespace {

constexpr int kCols = 14;
constexpr const char* NothingFound = "\r Rien en fichier pour cette période";

// The live interventions of each animal, by slot number, the one appended first first. Only the
// key fields are read here.
std::vector<std::vector<std::int32_t>> interventionsByAnimal(const std::vector<std::string>& slots,
                                                             std::int32_t animals) {
  static const store::Column<store::MedicRecord> key("ShownNationalNo"), animal("AnimalKey");
  std::vector<std::vector<std::int32_t>> of(static_cast<std::size_t>(std::max(0, animals)) + 1);
  std::int32_t n = 0;
  for (const auto& slot : slots) {
    ++n;
    if (key.marksDeleted(slot)) continue;
    const std::int16_t a = animal.int16(slot);
    if (a < 1 || a > animals) continue;
    of[static_cast<std::size_t>(a)].push_back(n);
  }
  return of;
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
  const ui::SearchColumn* searched = ui::FindSearchColumn(Columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), col == 6 ? 5 : col == 10 ? 3 : panelOf(col));
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const std::string& typed = asked.criterion;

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
  auto animalSlot = [&](std::int32_t n) -> const std::string& {
    return animalSlots[static_cast<std::size_t>(n - 1)];
  };

  // An animal's value in the column, as its item in the list: the criterion, the animal's
  // category, or the period key of the date of its newest intervention in the period.
  static const store::Column<store::AnimalRecord> country("CountryCode"), number("NationalNo"),
      work("WorkNo"), name("Name"), lot("Lot"), category("Category");
  static const store::Column<store::MedicRecord> date("InterventionDate"), end("TreatmentEnd"),
      affection("Affection"), prescription("PrescriptionNo");
  std::string scratch;
  auto find = [&](std::int32_t n) -> std::optional<std::string> {
    const std::string& slot = animalSlot(n);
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
        const auto& own = interventions[static_cast<std::size_t>(n)];
        for (auto m = own.rbegin(); m != own.rend(); ++m) {
          const std::string_view value = field.trimmed(medic[static_cast<std::size_t>(*m - 1)], scratch);
          if (!meets(value)) continue;
          return col == 8 || col == 12 ? ui::periodKey(std::string(value)) : typed;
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
    if ((col == 9 || col == 10) && !interventions[static_cast<std::size_t>(listed.front())].empty())
      said = typed;
  }

  // The animals found, in the order they were listed, each with its last intervention; they
  // replace the rows the last load kept of them.
  if (!found.empty()) keepLoadedRows();
  store::AnimalRecord a;
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [&](int row, int n) {
                              store::decodeInto(a, animalSlot(n));
                              const auto& own = interventions[static_cast<std::size_t>(n)];
                              const std::int32_t medicNo = own.empty() ? 0 : own.back();
                              auto cells =
                                  rowOf(a, medicNo,
                                        medicNo >= 1 && static_cast<std::size_t>(medicNo) <= medic.size()
                                            ? std::string_view(medic[static_cast<std::size_t>(medicNo - 1)])
                                            : std::string_view());
                              for (int c = 0; c < kCols; ++c)
                                Grid1.setTextMatrix(row, c, cells[static_cast<std::size_t>(c)]);
                              rows_[n] = std::move(cells);
                            },
                        .lists = {{&List0ter}, {&List0Bis}},
                        .itemText = [](const ui::Found& f) { return f.value; },
                        .said = said,
                        .nothingFound = NothingFound,
                        .whenNothing = [this] { LoadHealthHerd(); },
                        .firstCell = true});
}

}  // namespace health

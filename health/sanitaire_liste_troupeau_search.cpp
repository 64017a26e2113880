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
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/input_boxes.h"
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

}  // namespace

void Sanitaire_ListeTroupeau::buildSearchFrames() {
  struct Place { int index, left, top, width, height; };
  constexpr Place places[] = {{1, 600, 1200, 3855, 975},  {2, 1320, 1680, 3855, 975},
                              {3, 1560, 2160, 4815, 975}, {5, 5880, 600, 2895, 4215},
                              {8, 7080, 1200, 4575, 1455}, {10, 1800, 600, 11295, 3975}};
  for (const auto& p : places) ui::AddSearchPanel(FrameRecherche, p.index, p.left, p.top, p.width, p.height);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelRecherche.add(i);
    ui::PlaceInPanel(l, FrameRecherche(8), 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = MaskEdBoxDate.add(i);
    ui::PlaceInPanel(box, FrameRecherche(8), 480 + 2160 * i, 360, 1215, 315);
    ui::setupDateBox(box);
    ui::wireDateBox(box);
    auto& button = CommandDate8.add(i);
    ui::PlaceInPanel(button, FrameRecherche(8), 1740 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate8_Click(i); };
  }
  ui::PlaceInPanel(Grid10, FrameRecherche(10), 120, 300, 11055, 3120);
  Grid10.setCols(8);

  for (const auto& p : places) {
    const int index = p.index;
    ui::AddSearchButtons(FrameRecherche, CommandChercher, CommandFermer, index, index,
                         [this, index] { CommandChercher_Click(index); },
                         [this, index] { CommandFermer_Click(index); });
  }
  for (int i : Text.indexes()) {
    auto& t = Text(i);
    t.onGotFocus = [this, i] { Text_GotFocus(i); };
    t.onLostFocus = [this, i] { Text_LostFocus(i); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i : TextNb.indexes()) {
    auto& t = TextNb(i);
    t.onGotFocus = [this, i] { TextNb_GotFocus(i); };
    t.onLostFocus = [this, i] { TextNb_LostFocus(i); };
    t.onKeyPress = [this, i](int& k) { TextNb_KeyPress(i, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }

  // The period boxes' calendar: a button opens it for its box.
  Calendar = ui::buildCalendarFrame(*this, 9960, 2760);
  ui::wireCalendarFrame(Calendar, MaskEdBoxDate);
}

void Sanitaire_ListeTroupeau::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Sanitaire_ListeTroupeau::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire_ListeTroupeau::MenuFlotRecherche2_Click() {
  Grid1.setRow(0);
  Grid1.setCol(ClickedColumn);
  const std::string title = Grid1.textMatrix(0, ClickedColumn);
  auto open = [&](int frame, bool withTitle) {
    if (withTitle) FrameRecherche(frame).setCaption(title);
    FrameRecherche(frame).setVisible(true);
  };
  switch (ClickedColumn) {
    case 2: open(1, true); Text(1).SetFocus(); break;
    case 3: open(2, false); TextNb(2).SetFocus(); break;
    case 4: case 9: open(3, true); Text(3).SetFocus(); break;
    case 5: open(10, false); ui::FillLotGrid(Grid10); break;
    case 6: open(5, true); ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Catégories.fic"); break;
    // "Rappel" holds "Oui" or "Non", no date: it has no search.
    case 8: case 12:
      open(8, true);
      MaskEdBoxDate(1).setText(session::g_RefDate);
      MaskEdBoxDate(0).SetFocus();
      break;
    default: break;
  }
}

void Sanitaire_ListeTroupeau::CommandChercher_Click(int index) {
  if (index == 2 && !ui::WorkNoSearchCheck(TextNb(2))) return;
  const int col = ClickedColumn;
  const std::string typed = col == 2   ? Text(1).text() + " " + base::trim(TextNb(1).text())
                            : col == 3 ? base::trim(TextNb(2).text())
                            : col == 5 ? ui::LotGridCriterion(Grid10)
                                       : base::trim(Text(3).text());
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
      case 2: said = typed; if (ui::equalTrimmed(store::shownNationalNo(a), typed)) return base::trim(typed); break;
      case 3: said = typed; if (base::format(a.WorkNo, "0000") == typed) return typed; break;
      case 4: said = typed; if (base::trim(a.Name) == typed) return typed; break;
      case 5: said = typed; if (ui::equalTrimmed(a.Lot, typed)) return base::trim(typed); break;
      case 6:
        said = picked.empty() ? std::string() : picked.back();
        if (ui::oneOf(a.Category, picked)) return base::trim(a.Category);
        break;
      case 8: case 9: case 10: case 12: {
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

void Sanitaire_ListeTroupeau::Text_GotFocus(int index) { ui::FocusColoursIn(Text(index)); }

void Sanitaire_ListeTroupeau::Text_LostFocus(int index) {
  if (index == 1 && !ui::CountryCodeCheck(Text(1))) return;
  ui::FocusColoursOut(Text(index));
}

void Sanitaire_ListeTroupeau::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

void Sanitaire_ListeTroupeau::TextNb_LostFocus(int index) { ui::FocusColoursOut(TextNb(index)); }

void Sanitaire_ListeTroupeau::TextNb_KeyPress(int index, int& keyAscii) {
  ui::DigitBox(TextNb(index), keyAscii);
}

}  // namespace health

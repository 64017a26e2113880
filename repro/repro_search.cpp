// The search frames of the reproduction register: "Recherche" opens the frame of the
// double-clicked column over the grid, "Chercher" narrows the grid it serves to the rows that match
// (a further search narrows them again), "X" hides the frames.
#include <string>
#include <vector>

#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/repro.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/calendar_frame.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/search_panels.h"

namespace repro {

namespace {

constexpr const char* NothingFound = "\r Rien en fichier pour cette période";

// The criterion of one search: the text said when nothing matches, and the test of a value.
struct Criterion {
  std::string said;
  bool dates = false;
  std::string lo, hi;  // the date range's keys
};

std::string keyOf(const std::string& date) { return base::dateKey(base::trim(date)); }

bool inRange(const Criterion& c, const std::string& date) {
  const std::string v = keyOf(date);
  return c.lo <= v && v <= c.hi;
}

}  // namespace

void Repro::buildSearchFrames() {
  const ui::SearchPanelPlace places[] = {{1, 1080, 1560, 3855, 975}, {2, 1560, 1920, 3855, 975},
                                         {3, 1800, 2760, 4815, 975}, {5, 3960, 2520, 2895, 4215},
                                         {8, 6000, 960, 4575, 1455}, {10, 2040, 2400, 11295, 3975}};
  for (const auto& p : places) {
    auto& f = ui::AddSearchPanel(FrameRecherche, p.index, p.left, p.top, p.width, p.height);
    f.setCaption(p.index == 10 ? "Lots d'animaux et Situations"
                               : "FrameRecherche " + std::to_string(p.index));
  }
  auto& country = Text.add(1);
  ui::PlaceInPanel(country, FrameRecherche(1), 120, 360, 360, 315);
  country.maxLength = 2;
  country.setText("FR");
  auto& number = TextNb.add(1);
  ui::PlaceInPanel(number, FrameRecherche(1), 600, 360, 1305, 315);
  number.maxLength = 10;
  auto& work = TextNb.add(2);
  ui::PlaceInPanel(work, FrameRecherche(2), 120, 360, 705, 315);
  work.maxLength = 4;
  auto& name = Text.add(3);
  ui::PlaceInPanel(name, FrameRecherche(3), 120, 360, 2880, 315);
  ui::PlaceInPanel(ListeRecherches, FrameRecherche(5), 120, 360, 2640, 3210);
  ListeRecherches.multiSelect = true;
  ui::AddPeriodBoxes(
      FrameRecherche(8), [this](int i) -> forms::Label& { return LotLabel1.add(6 + i); }, MaskEdBoxDate,
      CommandDate8, [this](int i) { CommandDate8_Click(i); }, {.boxWidth = 1095, .buttonLeft = 1620});
  for (int i = 0; i < 2; ++i) ui::wireDateBox(MaskEdBoxDate(i));
  ui::PlaceLotGrid(FrameRecherche(10), Grid10, 120, 240, 10800, 3000);
  List10.setVisible(false);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 8, 10}, true,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  ui::WireSearchTextBoxes(Text);
  ui::WireSearchNumberBoxes(TextNb);
}

void Repro::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Repro::CommandFermer_Click(int index) {
  (void)index;
  ui::HideSearchPanels(FrameRecherche);
}

void Repro::MenuFlotRecherche_Click() { openSearchFrame(Grid1, false); }
void Repro::MenuFlotRecherche2_Click() { openSearchFrame(Grid2, true); }

void Repro::openSearchFrame(forms::FlexGrid& grid, bool herdGrid) {
  const int c = ClickedColumn;
  const bool dateColumn = herdGrid ? c == 9 : ((c >= 7 && c <= 9) || (c >= 11 && c <= 15));
  const int panel = c == 2 ? 1 : c == 3 ? 2 : c == 4 ? 3 : c == 5 ? 10 : c == 6 ? 5 : dateColumn ? 8 : 0;
  // The work number's panel takes its title when it first opens.
  if (panel == 2) FrameRecherche(2).setCaption("N° de Travail");
  ui::OpenColumnSearch({.frames = FrameRecherche,
                        .text = Text,
                        .textNb = TextNb,
                        .dates = &MaskEdBoxDate,
                        .lots = {Grid10, ui::LotOrder::HighestFirst},
                        .list = &ListeRecherches,
                        .pickList = "Propos/Animaux/Catégories.fic"},
                       grid, c, panel);
}

void Repro::CommandChercher_Click(int index) {
  (void)index;
  if (SearchTarget == 1)
    AfficheRecherche1();
  else
    AfficheRecherche2();
}

// ---- the event register search ---------------------------------------------------------------

void Repro::AfficheRecherche1() {
  layoutGrid1();
  applyColumnSettings(readColumnSettings());
  Grid1.setRows(2);
  const std::vector<HerdAnimal> herd = readHerd();
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  const int c = ClickedColumn;
  Criterion crit;
  crit.lo = keyOf(MaskEdBoxDate(0).text());
  crit.hi = keyOf(MaskEdBoxDate(1).text());
  std::string nationalNo, workNo, name, lot;
  std::vector<std::string> categories;
  if (c == 2) nationalNo = crit.said = base::trim(Text(1).text() + " " + base::trim(TextNb(1).text()));
  if (c == 3) workNo = crit.said = base::trim(TextNb(2).text());
  if (c == 4) name = crit.said = base::trim(Text(3).text());
  if (c == 5) lot = crit.said = ui::LotGridCriterion(Grid10);
  if (c == 6) {
    categories = ui::SelectedItems(ListeRecherches);
    if (!categories.empty()) crit.said = categories.back();
  }

  // The shown events, last to first; the matches are listed in reverse and shown from their end.
  std::vector<std::pair<std::string, int>> found;
  for (int i = List0Bis.listCount() - 1; i >= 0; --i) {
    const int recNo = List0Bis.itemData(i);
    const store::ReproRecord e = events.read(recNo);
    if (store::isDeleted(e.ShownNationalNo) || e.AnimalKey == 0) continue;
    const std::string key = base::followUpKey(e.EventDate, e.CheckDate, e.DueDate);
    if (key < PeriodStartKey || base::dateKey(e.EventDate) > PeriodEndKey) continue;
    if (e.AnimalKey < 1 || e.AnimalKey >= static_cast<int>(herd.size())) continue;
    const HerdAnimal& a = herd[static_cast<std::size_t>(e.AnimalKey)];
    const int kind = e.EventKind;
    std::string value;
    bool match = false;
    switch (c) {
      case 2:
        value = a.shownNationalNo();
        match = value == nationalNo;
        break;
      case 3:
        value = std::to_string(a.workNo);
        match = value == workNo;
        break;
      case 4:
        value = a.name;
        match = value == name;
        break;
      case 5:
        value = base::trim(e.Lot);
        match = value == base::trim(lot);
        break;
      case 6:
        value = base::trim(e.Category);
        match = ui::oneOf(value, categories);
        break;
      case 7:
        value = e.EventDate;
        match = (kind == 1 || kind == 5) && inRange(crit, value);
        break;
      case 8:
        value = e.CheckDate;
        match = inRange(crit, value);
        break;
      case 9:
        value = e.EventDate;
        match = kind >= 2 && kind <= 4 && inRange(crit, value);
        break;
      case 10:
        value = e.EventDate;
        match = inRange(crit, value);
        break;
      case 11:
      case 12:
      case 13:
      case 15:
        value = e.EventDate;
        match = kind == (c == 15 ? 10 : c - 5) && inRange(crit, value);
        break;
      case 14:
        value = base::val(e.DueDate) > 0 ? e.DueDate : e.EventDate;
        match = kind == 9 && inRange(crit, value);
        break;
      default: break;
    }
    if (match) found.emplace_back(value, recNo);
  }
  if (found.empty()) {
    forms::MsgBox(crit.said + NothingFound, forms::mb::Critical);
    return;
  }
  Grid1.setRows(static_cast<int>(found.size()) + 1);
  int row = 0;
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const store::ReproRecord e = events.read(it->second);
    fillEventRow(++row, eventCells(e, herd[static_cast<std::size_t>(e.AnimalKey)]));
  }
  List0Bis.clear();
  for (const auto& [value, recNo] : found) {
    List0Bis.addItem(value);
    List0Bis.setItemData(List0Bis.newIndex(), recNo);
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

// ---- the herd status search ------------------------------------------------------------------

void Repro::AfficheRecherche2() {
  layoutGrid2();
  Grid2.setRows(2);
  RegisterData data;
  std::vector<int> shown;
  for (int i = 0; i < List2bis.listCount(); ++i) shown.push_back(List2bis.itemData(i));
  data.herd = readHerdOf(shown);
  readLastEvents(data, shown);
  const int c = ClickedColumn;
  Criterion crit;
  crit.lo = keyOf(MaskEdBoxDate(0).text());
  crit.hi = keyOf(MaskEdBoxDate(1).text());
  std::string wanted;
  std::vector<std::string> categories;
  if (c == 2) wanted = crit.said = base::trim(Text(1).text() + " " + base::trim(TextNb(1).text()));
  if (c == 3) wanted = crit.said = base::trim(TextNb(2).text());
  if (c == 4) wanted = crit.said = base::trim(Text(3).text());
  if (c == 5) wanted = crit.said = base::trim(ui::LotGridCriterion(Grid10));
  if (c == 6) {
    categories = ui::SelectedItems(ListeRecherches);
    if (!categories.empty()) crit.said = categories.back();
  }

  std::vector<std::pair<std::string, int>> found;
  for (int i = static_cast<int>(shown.size()) - 1; i >= 0; --i) {
    const int n = shown[static_cast<std::size_t>(i)];
    if (n < 1 || n >= static_cast<int>(data.herd.size())) continue;
    const HerdAnimal& a = data.herd[static_cast<std::size_t>(n)];
    std::string value;
    bool match = false;
    switch (c) {
      case 2:
        value = a.shownNationalNo();
        match = value == wanted;
        break;
      case 3:
        value = std::to_string(a.workNo);
        match = value == wanted;
        break;
      case 4:
        value = a.name;
        match = value == wanted;
        break;
      case 5:
        value = a.lot;
        match = value == wanted;
        break;
      case 6:
        value = a.category;
        match = ui::oneOf(value, categories);
        break;
      case 9:
        if (const auto* last = data.lastEventOf(n)) {
          value = last->EventDate;
          match = inRange(crit, value);
        }
        break;
      default: break;
    }
    if (match) found.emplace_back(value, n);
  }
  if (found.empty()) {
    forms::MsgBox(crit.said + NothingFound, forms::mb::Critical);
    return;
  }
  Grid2.setRows(static_cast<int>(found.size()) + 1);
  int row = 0;
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const int n = it->second;
    const auto cells =
        herdCells(n, data.herd[static_cast<std::size_t>(n)], data.lastEventOf(n), session::g_RefDate);
    ++row;
    for (int col = 0; col < HerdCols; ++col)
      if (!cells[static_cast<std::size_t>(col)].empty())
        Grid2.setTextMatrix(row, col, cells[static_cast<std::size_t>(col)]);
  }
  List2bis.clear();
  for (const auto& [value, n] : found) {
    List2bis.addItem(value);
    List2bis.setItemData(List2bis.newIndex(), n);
  }
  ui::shadeAlternateRows(Grid2, 1);
  Grid2.setRow(1);
  Grid2.setCol(1);
}

}  // namespace repro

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
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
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
  struct Place {
    int index, left, top, width, height;
  };
  constexpr Place places[] = {{1, 1080, 1560, 3855, 975},  {2, 1560, 1920, 3855, 975},
                              {3, 1800, 2760, 4815, 975},  {5, 3960, 2520, 2895, 4215},
                              {8, 6000, 960, 4575, 1455},  {10, 2040, 2400, 11295, 3975}};
  for (const auto& p : places) {
    auto& f = ui::AddSearchPanel(FrameRecherche, p.index, p.left, p.top, p.width, p.height);
    f.setCaption(p.index == 10 ? "Lots d'animaux et Situations" : "FrameRecherche " + std::to_string(p.index));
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
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LotLabel1.add(6 + i);
    ui::PlaceInPanel(l, FrameRecherche(8), 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = MaskEdBoxDate.add(i);
    ui::PlaceInPanel(box, FrameRecherche(8), 480 + 2160 * i, 360, 1095, 315);
    ui::setupDateBox(box);
    ui::wireDateBox(box);
    auto& button = CommandDate8.add(i);
    ui::PlaceInPanel(button, FrameRecherche(8), 1620 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate8_Click(i); };
  }
  ui::PlaceInPanel(Grid10, FrameRecherche(10), 120, 240, 10800, 3000);
  Grid10.setCols(8);
  List10.setVisible(false);
  for (int p : {1, 2, 3, 5, 8, 10})
    ui::AddSearchButtons(FrameRecherche, CommandChercher, CommandFermer, p, p == 10 ? 9 : p,
                         [this, p] { CommandChercher_Click(p); },
                         [this, p] { CommandFermer_Click(p == 10 ? 9 : p); });

  for (int i : Text.indexes()) {
    auto& t = Text(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t, i] {
      if (i == 1 && !ui::CountryCodeCheck(t)) return;
      ui::FocusColoursOut(t);
    };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i : TextNb.indexes()) {
    auto& t = TextNb(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyPress = [&t](int& k) { ui::DigitBox(t, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
}

void Repro::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Repro::CommandFermer_Click(int index) {
  (void)index;
  ui::HideSearchPanels(FrameRecherche);
}

void Repro::MenuFlotRecherche_Click() { openSearchFrame(Grid1, false); }
void Repro::MenuFlotRecherche2_Click() { openSearchFrame(Grid2, true); }

void Repro::openSearchFrame(forms::FlexGrid& grid, bool herdGrid) {
  grid.setRow(0);
  grid.setCol(ClickedColumn);
  const std::string title = grid.textMatrix(0, ClickedColumn);
  const int c = ClickedColumn;
  const bool dateColumn = herdGrid ? c == 9 : ((c >= 7 && c <= 9) || (c >= 11 && c <= 15));
  if (c == 2) {
    FrameRecherche(1).setVisible(true);
    FrameRecherche(1).setCaption(title);
    Text(1).SetFocus();
  } else if (c == 3) {
    FrameRecherche(2).setVisible(true);
    FrameRecherche(2).setCaption("N° de Travail");
    TextNb(2).SetFocus();
  } else if (c == 4) {
    FrameRecherche(3).setVisible(true);
    FrameRecherche(3).setCaption(title);
    Text(3).SetFocus();
  } else if (c == 5) {
    FrameRecherche(10).setVisible(true);
    ui::FillLotGrid(Grid10);
  } else if (c == 6) {
    FrameRecherche(5).setVisible(true);
    FrameRecherche(5).setCaption(title);
    ListeRecherches.clear();
    for (const auto& item : store::readList("Propos/Animaux/Catégories.fic")) {
      ListeRecherches.addItem(item.Label);
      ListeRecherches.setItemData(ListeRecherches.newIndex(), item.Number);
    }
  } else if (dateColumn) {
    FrameRecherche(8).setVisible(true);
    FrameRecherche(8).setCaption(title);
    MaskEdBoxDate(1).setText(session::g_RefDate);
    MaskEdBoxDate(0).SetFocus();
  }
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
      case 2: value = a.shownNationalNo(); match = value == nationalNo; break;
      case 3: value = std::to_string(a.workNo); match = value == workNo; break;
      case 4: value = a.name; match = value == name; break;
      case 5: value = base::trim(e.Lot); match = value == base::trim(lot); break;
      case 6:
        value = base::trim(e.Category);
        match = ui::oneOf(value, categories);
        break;
      case 7: value = e.EventDate; match = (kind == 1 || kind == 5) && inRange(crit, value); break;
      case 8: value = e.CheckDate; match = inRange(crit, value); break;
      case 9: value = e.EventDate; match = kind >= 2 && kind <= 4 && inRange(crit, value); break;
      case 10: value = e.EventDate; match = inRange(crit, value); break;
      case 11: case 12: case 13: case 15:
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
      case 2: value = a.shownNationalNo(); match = value == wanted; break;
      case 3: value = std::to_string(a.workNo); match = value == wanted; break;
      case 4: value = a.name; match = value == wanted; break;
      case 5: value = a.lot; match = value == wanted; break;
      case 6: value = a.category; match = ui::oneOf(value, categories); break;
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

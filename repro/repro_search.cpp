// The search frames of the reproduction register: "Recherche" opens the frame of the
// double-clicked column over the grid, "Chercher" narrows the grid it serves to the rows that match
// (a further search narrows them again), "X" hides the frames.
#include <string>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/runtime.h"
#include "repro/repro.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/calendar_frame.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace repro {

namespace {

constexpr const char* NothingFound = "\r Rien en fichier pour cette période";

// The search of column `col` in a grid's table: its panel, how its values meet what the panel
// asks, the value it is searched on; nullptr for a column without one. The event's date, which
// opens no panel of its own, is searched with the period of the date columns.
template <class Row>
const ui::ColumnSearch<Row>* searchOf(ui::GridColumns<Row> columns, int col) {
  // ClickedColumn is passed in as it stands, so a column outside the table gives nullptr instead
  // of an out-of-range access.
  if (col < 0 || col >= static_cast<int>(columns.size())) return nullptr;
  const ui::ColumnSearch<Row>& search = columns[static_cast<std::size_t>(col)].search;
  return search.panel != 0 || search.value ? &search : nullptr;
}

// A row's value in the searched column.
template <class Row>
std::string searchedValue(ui::GridColumns<Row> columns, int col, const ui::ColumnSearch<Row>& search,
                          const Row& r) {
  // The column's own search value wins over the text its cell displays. A column with neither
  // gives an empty string.
  if (search.value) return search.value(r);
  const auto& column = columns[static_cast<std::size_t>(col)];
  return column.cell ? column.cell(r) : std::string();
}

}  // namespace

// A panel's number ties everything together: it indexes the frame and its text box, it is what a
// column's search settings name, and it is what searchAsked switches on. Changing one means
// changing all of them.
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
  // Only a starting value: the farmer can type another country code, and searchAsked puts whatever
  // is here in front of the number.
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
  // Box 0 holds the start of the period and box 1 its end, the order in which searchAsked reads
  // them.
  for (int i = 0; i < 2; ++i) ui::WireDateBox(MaskEdBoxDate(i));
  ui::PlaceLotGrid(FrameRecherche(10), Grid10, 120, 240, 10800, 3000);
  List10.setVisible(false);
  // The numbers repeat those of the places table above; a panel added there needs its number here
  // too, or it gets no search and close buttons.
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

// The flag must agree with the grid passed: it selects the column table in which the clicked
// column is looked up.
void Repro::MenuFlotRecherche_Click() { openSearchFrame(Grid1, false); }
void Repro::MenuFlotRecherche2_Click() { openSearchFrame(Grid2, true); }

// The same column number means different things in the two grids, so the panel is looked up in the
// herd's columns or the events' columns according to herdGrid.
void Repro::openSearchFrame(forms::FlexGrid& grid, bool herdGrid) {
  const int c = ClickedColumn;
  const int panel =
      herdGrid ? ui::ColumnSearchPanel(herdColumns(), c) : ui::ColumnSearchPanel(eventColumns(), c);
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
  // 1 stands for the event grid and any other value for the herd grid; searchAsked makes the same
  // test and has to stay in step with this one.
  if (SearchTarget == 1)
    AfficheRecherche1();
  else
    AfficheRecherche2();
}

// Turns the boxes of the clicked column's panel into one question for either search. Only the
// boxes of that panel give the criterion, so text left in another panel from an earlier search has
// no effect on it. lotTrimmed concerns the lot panel alone: the herd search asks for a trimmed
// lot, the event search for the lot as the grid gives it.
ui::SearchAsked Repro::searchAsked(bool lotTrimmed) {
  ui::SearchAsked asked;
  // The panel of the clicked column.
  const int panel = SearchTarget == 1 ? ui::ColumnSearchPanel(eventColumns(), ClickedColumn)
                                      : ui::ColumnSearchPanel(herdColumns(), ClickedColumn);
  switch (panel) {
    // "FR" with "1234567890" gives "FR 1234567890"; with the number left empty, the outer trim
    // reduces it to "FR".
    case 1: asked.criterion = base::trim(Text(1).text() + " " + base::trim(TextNb(1).text())); break;
    case 2: asked.criterion = base::trim(TextNb(2).text()); break;
    case 3: asked.criterion = base::trim(Text(3).text()); break;
    case 10:
      asked.criterion = ui::LotGridCriterion(Grid10);
      if (lotTrimmed) asked.criterion = base::trim(asked.criterion);
      break;
    case 5:
      asked.picked = ui::SelectedItems(ListeRecherches);
      // Several categories can be picked and all of them travel in picked; the last one also
      // serves as the criterion, which is the text handed on for the result message. With nothing
      // picked it stays empty.
      if (!asked.picked.empty()) asked.criterion = asked.picked.back();
      break;
    default: break;
  }
  // Read whatever the panel. The period panel, number 8, falls in the default case above, so these
  // two keys are its whole question.
  asked.startKey = base::periodKey(MaskEdBoxDate(0).text());
  asked.endKey = base::periodKey(MaskEdBoxDate(1).text());
  return asked;
}

// ---- the event register search ---------------------------------------------------------------

void Repro::AfficheRecherche1() {
  layoutGrid1();
  applyColumnSettings(readColumnSettings());
  Grid1.setRows(2);
  // Indexed directly by the event's AnimalKey, which is why the key is checked against its size
  // before use.
  const std::vector<HerdAnimal> herd = readHerd();
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  const int c = ClickedColumn;
  const auto columns = eventColumns();
  const ui::ColumnSearch<EventRow>* searched = searchOf(columns, c);
  const ui::SearchAsked asked = searchAsked(false);
  // Without a searched column the Text test is only a placeholder: the examination below turns
  // every row away before using it.
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);

  // The shown events, last to first; the matches are listed in reverse and shown from their end.
  const auto found = ui::Narrow(
      ui::ListedNumbers(List0Bis), ui::Examine::LastToFirst, [&](int recNo) -> std::optional<std::string> {
        const store::ReproRecord e = events.read(recNo);
        if (store::isDeleted(e.ShownNationalNo) || e.AnimalKey == 0) return std::nullopt;
        const std::string key = base::followUpKey(e.EventDate, e.CheckDate, e.DueDate);
        // The two bounds look at different dates. The start is compared with the follow-up key and
        // the end with the event's own date, so an event dated before the period is kept when its
        // follow-up key reaches the start.
        if (key < PeriodStartKey || base::dateKey(e.EventDate) > PeriodEndKey) return std::nullopt;
        // Also protects the row filling further down, which indexes the herd without a check
        // because only events that passed here get that far.
        if (e.AnimalKey < 1 || e.AnimalKey >= static_cast<int>(herd.size())) return std::nullopt;
        if (!searched) return std::nullopt;
        return meets.found(
            searchedValue(columns, c, *searched, EventRow{e, herd[static_cast<std::size_t>(e.AnimalKey)]}));
      });
  // List0Bis is both the source of the numbers examined and the list the matches go into; that is
  // how a further search narrows the result of this one.
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [&](int row, int recNo) {
                              // A match carries its number and searched value, not the record, so
                              // the event is read again to fill its row.
                              const store::ReproRecord e = events.read(recNo);
                              fillEventRow(row, eventCells(e, herd[static_cast<std::size_t>(e.AnimalKey)]));
                            },
                        .lists = {{&List0Bis}},
                        .itemText = [](const ui::Found& f) { return f.value; },
                        .said = asked.criterion,
                        .nothingFound = NothingFound,
                        .firstCell = true});
}

// ---- the herd status search ------------------------------------------------------------------

void Repro::AfficheRecherche2() {
  layoutGrid2();
  Grid2.setRows(2);
  RegisterData data;
  // Taken once, before the matches replace the list's contents, and used for the herd, the last
  // events and the examination alike, so all three cover the same animals.
  const std::vector<int> shown = ui::ListedNumbers(List2bis);
  data.herd = readHerdOf(shown);
  readLastEvents(data, shown);
  const int c = ClickedColumn;
  const auto columns = herdColumns();
  const ui::ColumnSearch<HerdRow>* searched = searchOf(columns, c);
  const ui::SearchAsked asked = searchAsked(true);
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const std::string refDate = session::g_RefDate;

  const auto found = ui::Narrow(shown, ui::Examine::LastToFirst, [&](int n) -> std::optional<std::string> {
    // Animal numbers index the herd from 1. Row filling relies on this test, since it reads
    // data.herd for the matches without one of its own.
    if (!searched || n < 1 || n >= static_cast<int>(data.herd.size())) return std::nullopt;
    const HerdRow row{n, data.herd[static_cast<std::size_t>(n)], data.lastEventOf(n), refDate};
    return meets.found(searchedValue(columns, c, *searched, row));
  });
  ui::ShowFound(found, {.grid = Grid2,
                        .fillRow =
                            [&](int row, int n) {
                              const auto cells = herdCells(n, data.herd[static_cast<std::size_t>(n)],
                                                           data.lastEventOf(n), session::g_RefDate);
                              // Empty cells are skipped, not written as blanks, so a row has to
                              // arrive empty or it would keep old text.
                              for (int col = 0; col < HerdCols; ++col)
                                if (!cells[static_cast<std::size_t>(col)].empty())
                                  Grid2.setTextMatrix(row, col, cells[static_cast<std::size_t>(col)]);
                            },
                        .lists = {{&List2bis}},
                        .itemText = [](const ui::Found& f) { return f.value; },
                        .said = asked.criterion,
                        .nothingFound = NothingFound,
                        .firstCell = true});
}

}  // namespace repro

/*
 * Describes the two milk grids as tables and hands those tables to the shared grid helpers. Each
 * entry ties a column's title and width to the function that gives its cell, and where needed to a
 * sort key, a search panel and a print column, so that layout, filling, sorting and searching
 * follow the same description. One table reads a control record, the other a `HerdRow` joining a
 * cow with her state and her newest control. The rest builds, opens and checks the search panels
 * that both windows share, working on controls the calling window owns.
 */
#include "production/lait_grids.h"

#include "base/convert.h"
#include "production/milk_rules.h"
#include "base/date_keys.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "ui/animal_list.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_columns.h"
#include "ui/input_boxes.h"
#include "ui/search_panels.h"

namespace milk {

namespace {

using M = store::MilkControlRecord;
using ui::CellNumber, ui::CellText, ui::DateKey, ui::NumberKey, ui::TextKey;
// Short names that keep the tables below readable, one column to an entry.
constexpr auto L = forms::Align::Left, R = forms::Align::Right;

// Fills column 0, whose width of 0 hides it: the row carries its record number without showing it.
std::string recordNo(const M& r) { return std::to_string(r.RecNo); }
// The work number is searched with its four digits.
std::string fourDigitWorkNo(const M& r) { return base::format(r.WorkNo, "0000"); }
// The age each control recorded, ordered by its length in days (an age in another unit by its
// number).
ui::SortKey ageKey(const M& r) { return ui::AgeTextSortKey(r.Age); }

// Two date columns, the calving and the control date, share panel 8, so the column chosen decides
// which date is compared with the period.
constexpr ui::ColumnSearch<M> Lots{10}, Dated{8, ui::Meets::DatedPeriod};

// title, width, alignment, cell, sort key, search (panel, match, value), print (title, width)
constexpr ui::GridColumn<M> RegisterColumns[] = {
    {"", 0, L, recordNo},
    {"N° national",
     1800,
     L,
     CellText<&M::ShownNationalNo>,
     TextKey<&M::ShownNationalNo>,
     {1},
     {"     N° NATIONAL", 1500}},
    {"N° travail",
     500,
     L,
     CellNumber<&M::WorkNo>,
     NumberKey<&M::WorkNo>,
     {2, ui::Meets::Text, fourDigitWorkNo},
     {"TRAV", 600}},
    {"Nom", 1800, L, CellText<&M::Name>, TextKey<&M::Name>, {3}, {"          NOM", 1500}},
    {"Age", 700, L, CellText<&M::Age>, ageKey},
    {"Lot", 1800, L, CellText<&M::Lot>, TextKey<&M::Lot>, Lots, {"          LOT", 1500}},
    {"Vêlage", 1000, L, CellText<&M::CalvingDate>, DateKey<&M::CalvingDate>, Dated, {"   VELAGE", 1000}},
    {"N°Lact", 500, R, CellNumber<&M::LactationNo>, NumberKey<&M::LactationNo>, {}, {"LAC", 400}},
    {"Durée", 500, R, CellNumber<&M::PeriodDays>, NumberKey<&M::PeriodDays>, {}, {"DUR", 400}},
    {"Sanitaire", 1000, R, CellText<&M::MastitisDate>, DateKey<&M::MastitisDate>, {}, {"  SANITAIRE", 1000}},
    {"N°Ctrl", 700, R, CellNumber<&M::ControlNo>, NumberKey<&M::ControlNo>, {}, {"CTR", 400}},
    {"Date Ctrl", 1000, R, CellText<&M::ControlDate>, DateKey<&M::ControlDate>, Dated, {"    DATE", 1000}},
    {"Prod/J", 500, R, CellText<&M::DailyYield>, NumberKey<&M::DailyYield>, {}, {" /J", 400}},
    {"TB", 500, R, CellText<&M::FatRate>, NumberKey<&M::FatRate>, {}, {"TB", 400}},
    {"TP", 500, R, CellText<&M::ProteinRate>, NumberKey<&M::ProteinRate>, {}, {"TP", 400}},
    {"Germes", 500, R, CellText<&M::Germs>, NumberKey<&M::Germs>, {}, {" G", 400}},
    {"Cell.", 500, R, CellText<&M::CellCount>, NumberKey<&M::CellCount>, {}, {" C", 400}},
    {"Spores", 500, R, CellText<&M::Spores>, NumberKey<&M::Spores>, {}, {" S", 400}},
    {"Lipo", 500, R, CellText<&M::Lipolysis>, NumberKey<&M::Lipolysis>, {}, {" L", 400}},
    {"Inhib", 500, R, CellText<&M::Inhibitors>, NumberKey<&M::Inhibitors>, {}, {"  I", 400}},
    {"Observation",
     4000,
     L,
     CellText<&M::Observation>,
     TextKey<&M::Observation>,
     {},
     {"                  Observation", 3100}}};

// A cow's text and its key as the herd list orders it: a blank number or a missing date is kept
// after the others.
template <std::string (*Cell)(const HerdRow&)>
ui::SortKey textOf(const HerdRow& r) {
  // Trimmed so that padding around a text has no part in the order.
  return {base::trim(Cell(r))};
}
// Orders a number as text by padding it to four digits: 7 and 12 become "0007" and "0012", whereas
// unpadded "12" would come before "7".
template <std::string (*Cell)(const HerdRow&)>
ui::SortKey numberOf(const HerdRow& r) {
  const std::string v = Cell(r);
  // Tested before the conversion, so that a blank gets the marked key and does not pass for a
  // number.
  if (base::trim(v).empty()) return {"", true};
  return {base::format(base::val(v), "0000")};
}
template <std::string (*Cell)(const HerdRow&)>
ui::SortKey dateOf(const HerdRow& r) {
  // Only a text that begins with a number above zero gets a period key; an empty date falls
  // through to the marked key that places it after the others.
  const std::string v = Cell(r);
  if (base::val(v) > 0) return {base::periodKey(v)};
  return {"", true};
}

// The list window reads this hidden cell back to know which animal a double-clicked row stands
// for, so it must stay a plain number in column 0.
std::string animalNo(const HerdRow& r) { return std::to_string(r.n); }
std::string nationalNo(const HerdRow& r) { return store::shownNationalNo(r.animal); }
// Padded in the cell itself, 37 giving "0037", so plain text order is also number order. The
// register shows the bare number instead and passes the four digits to its search alone.
std::string workNo(const HerdRow& r) { return base::format(r.animal.WorkNo, "0000"); }
std::string name(const HerdRow& r) { return base::trim(r.animal.Name); }
std::string age(const HerdRow& r) {
  // The age is counted on the row's reference date, not on the day of the call; it stays blank
  // when the birth date gives no number of days.
  const auto days = base::ageDays(base::trim(r.animal.BirthDate), r.refDate);
  return days ? ui::AgeText(*days) : std::string();
}
// Ages order by their days from the birth date, not by the number their text begins with.
ui::SortKey ageOrder(const HerdRow& r) {
  // Takes the days again from the birth date, since the text of the cell has already lost them. A
  // cow without a usable birth date passes an empty count on to the key.
  return ui::AgeSortKey(base::ageDays(base::trim(r.animal.BirthDate), r.refDate));
}
std::string lot(const HerdRow& r) { return base::trim(r.animal.Lot); }
std::string calving(const HerdRow& r) { return r.state.LactationDate; }
std::string lactationNo(const HerdRow& r) { return std::to_string(r.state.LactationRank); }
// The milk list parses this text back to a number to mark the selection's rows red, so it must
// hold the bare count of days, or nothing when there is none.
std::string inMilk(const HerdRow& r) {
  const auto days = daysInMilk(r.state.LactationDate, r.refDate);
  return days ? std::to_string(*days) : std::string();
}
std::string healthSubject(const HerdRow& r) { return r.state.HealthSubject; }
std::string healthDate(const HerdRow& r) { return r.state.HealthDate; }
std::string withdrawalEnd(const HerdRow& r) { return r.state.MilkWithdrawalEnd; }
// The cow's newest control: blank when she has none.
std::string controlNo(const HerdRow& r) {
  // `control` is null for a cow without a control, so it is tested before each use.
  return r.control ? std::to_string(r.control->ControlNo) : std::string();
}
// The field is a template argument, so each instance is a plain function of a row that the table
// can name as a cell and wrap again as a sort key: `numberOf<control<&M::FatRate>>` sorts on the
// very text `control<&M::FatRate>` shows.
template <auto Field>
std::string control(const HerdRow& r) {
  return r.control ? base::trim(r.control->*Field) : std::string();
}

// Four herd columns share the dated search: calving, start and end of treatment, and control date.
constexpr ui::ColumnSearch<HerdRow> HerdLots{10}, HerdDated{8, ui::Meets::DatedPeriod};

// title, width, alignment, cell, sort key, search (panel, match), print (title, width)
constexpr ui::GridColumn<HerdRow> HerdColumns[] = {
    {"", 0, L, animalNo},
    {"N° national", 1800, L, nationalNo, textOf<nationalNo>, {1}, {"     N° NATIONAL", 1500}},
    {"N° travail", 500, L, workNo, textOf<workNo>, {2}, {"TRAV", 600}},
    {"Nom", 1800, L, name, textOf<name>, {3}, {"          NOM", 1500}},
    {"Age", 700, L, age, ageOrder, {}, {"  AGE", 600}},
    {"Lot", 1800, L, lot, textOf<lot>, HerdLots, {"          LOT", 1500}},
    {"Vêlage", 1000, L, calving, dateOf<calving>, HerdDated, {"   VELAGE", 1000}},
    {"N°Lact.", 700, L, lactationNo, numberOf<lactationNo>, {}, {"LAC", 400}},
    {"Dur.Lact.", 700, L, inMilk, numberOf<inMilk>, {}, {"JOURS", 500}},
    {"Sanitaire", 1500, L, healthSubject, textOf<healthSubject>, {}, {"  SANITAIRE", 1000}},
    {"Déb.Sanit", 1000, L, healthDate, dateOf<healthDate>, HerdDated},
    {"Fin Sanit", 1000, L, withdrawalEnd, dateOf<withdrawalEnd>, HerdDated, {"  FIN SANIT", 1000}},
    {"N°Ctrl", 700, L, controlNo, numberOf<controlNo>, {}, {"CTR", 400}},
    {"Date Ctrl",
     1000,
     L,
     control<&M::ControlDate>,
     dateOf<control<&M::ControlDate>>,
     HerdDated,
     {"    DATE", 1000}},
    {"Prod/J", 700, L, control<&M::DailyYield>, numberOf<control<&M::DailyYield>>, {}, {" /J", 400}},
    {"TB", 700, L, control<&M::FatRate>, numberOf<control<&M::FatRate>>, {}, {"TB", 400}},
    {"TP", 700, L, control<&M::ProteinRate>, numberOf<control<&M::ProteinRate>>, {}, {"TP", 400}},
    {"Germes", 700, L, control<&M::Germs>, numberOf<control<&M::Germs>>},
    {"Cell.", 700, L, control<&M::CellCount>, numberOf<control<&M::CellCount>>, {}, {" C", 400}},
    {"Spores", 700, L, control<&M::Spores>, numberOf<control<&M::Spores>>},
    {"Lipo", 700, L, control<&M::Lipolysis>, numberOf<control<&M::Lipolysis>>},
    {"Inhib", 700, L, control<&M::Inhibitors>, numberOf<control<&M::Inhibitors>>},
    {"Observation",
     4000,
     L,
     control<&M::Observation>,
     textOf<control<&M::Observation>>,
     {},
     {"         Observation", 1800}}};

// The columns other windows read by their names.
static_assert(ui::NamesMatchTitles(
    HerdColumns, {ui::Named<HerdAnimalNo>(""), ui::Named<HerdNationalNo>("N° national"),
                  ui::Named<HerdWorkNo>("N° travail"), ui::Named<HerdName>("Nom"), ui::Named<HerdAge>("Age"),
                  ui::Named<HerdLot>("Lot"), ui::Named<HerdCalving>("Vêlage"),
                  ui::Named<HerdLactationNo>("N°Lact."), ui::Named<HerdDaysInMilk>("Dur.Lact."),
                  ui::Named<HerdHealthDate>("Déb.Sanit"), ui::Named<HerdWithdrawalEnd>("Fin Sanit")}));

}  // namespace

// An entry's position in the table is its grid column, so inserting one shifts each column after
// it.
ui::GridColumns<store::MilkControlRecord> registerColumns() { return RegisterColumns; }

void resetRegisterGrid(forms::FlexGrid& grid) { ui::LayOutGrid(grid, registerColumns()); }

void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MilkControlRecord& r) {
  ui::FillGridRow(grid, row, registerColumns(), r);
}

// Moving an entry here also means renumbering `HerdColumn`; the assertion above stops the build
// when a listed name no longer matches its title.
ui::GridColumns<HerdRow> herdColumns() { return HerdColumns; }

void resetHerdGrid(forms::FlexGrid& grid) { ui::LayOutGrid(grid, herdColumns()); }

void fillHerdRow(forms::FlexGrid& grid, int row, const HerdRow& cow) {
  ui::FillGridRow(grid, row, herdColumns(), cow);
}

// Index 6 is the seventh of the eight values read. The file is read again at each call, so callers
// fetch the value once before looping over cows.
double lactationDays() { return store::readValues("Propos/Animaux/PropLait.fic", 8)[6].asNumber(); }

// ---- search panels ------------------------------------------------------------------------------

void buildSearchPanels(forms::Form& form, const SearchPanelControls& c, const SearchPanelHandlers& h) {
  // Each entry gives a panel's number, then its place and size. The numbers are those the column
  // tables name in their searches, and the frames must exist before the calls below put boxes and
  // buttons into them.
  ui::AddSearchPanels(c.frames, {{1, 1320, 960, 3855, 975},
                                 {2, 2160, 1200, 3855, 975},
                                 {3, 3000, 1440, 4815, 975},
                                 {8, 5760, 3960, 4575, 1455},
                                 {10, 960, 2280, 11295, 3975}});
  ui::AddModuleSearchBoxes(c.frames, c.text, c.textNb, nullptr);
  // The labels are created on the form through a callback because `SearchPanelControls` carries no
  // array for them.
  ui::AddPeriodBoxes(
      c.frames(8), [&form](int i) -> forms::Label& { return form.add<forms::Label>("LabelRecherche", i); },
      c.dates, c.calendarButtons, h.calendar);
  // Wired once the period boxes exist; the handler receives the index of the box left, 0 for the
  // start and 1 for the end.
  ui::WirePeriodBoxes(c.dates, h.dateLeft);
  ui::PlaceLotGrid(c.frames(10), c.lots);
  // The buttons are indexed by panel number, so the window's search handler can pass its index
  // straight to `searchPanelCheck`.
  ui::AddSearchButtons(c.frames, c.search, c.close, {1, 2, 3, 8, 10}, true, h.search, h.close);
  ui::WireSearchTextBoxes(c.text);
  ui::WireSearchNumberBoxes(c.textNb);
}

namespace {

// Opening and checking a panel both go through this set, so they work on the same boxes and the
// same lot order. It refers to the window's own controls and is built anew at each call.
ui::SearchPanelSet panelSet(const SearchPanelControls& c) {
  return {.frames = c.frames,
          .text = c.text,
          .textNb = c.textNb,
          .dates = &c.dates,
          .lots = {c.lots, ui::LotOrder::HighestFirst},
          .periodTitle = "Consultations - Dates Début et Fin"};
}

}  // namespace

void openSearchPanel(const SearchPanelControls& c, int panel, const std::string& caption) {
  ui::OpenSearchPanel(panelSet(c), panel, caption);
}

// A caller must stop its search on false, as the user has already been told why.
bool searchPanelCheck(const SearchPanelControls& c, int panel) {
  return ui::SearchPanelCheck(panelSet(c), panel);
}

void periodBoxLeft(forms::ControlArray<forms::MaskEdBox>& dates, int index, const char* title) {
  auto& box = dates(index);
  // A box may be left unset: it only loses its focus colours, with no test and no message.
  if (box.text() == store::UnsetDate) {
    ui::FocusColoursOut(box);
    return;
  }
  // The box is validated before the two are compared, and the comparison then reads both texts
  // afresh.
  ui::DateBoxValidate(box);
  // Compared through period keys, since the displayed texts do not order by time. Equal dates
  // pass, which allows a period of one day.
  if (base::periodKey(dates(0).text()) > base::periodKey(dates(1).text())) {
    forms::MsgBox("Dates non concordantes", forms::mb::Critical, title);
    // Only the box just left is reset, whether it holds the start or the end; the other keeps its
    // date.
    ui::DateBoxReset(box);
  }
}

}  // namespace milk

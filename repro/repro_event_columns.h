#pragma once
// The reproduction register's event grid, described once: `EventColumnTable`, one row per grid
// column in the grid's order. A row gives the column's title, width and alignment, the text it
// shows of an event and its animal, its sort key, its search, its printed title and width, the
// stored fields of the event its cell reads (a sort reads only those of each event) and its box
// in the settings window (the settings file's value it keeps, the box's caption). The grid, its
// rows, sorts, searches and printout, the settings file and the settings window all read it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/convert.h"
#include "base/date_keys.h"
#include "store/repro_records.h"
#include "ui/grid_columns.h"
#include "ui/named_columns.h"

namespace repro {

// An animal of the herd as the register needs it (texts trimmed but the country code).
struct HerdAnimal {
  std::string countryCode;  // 2, as stored
  std::string nationalNo;
  std::string name, lot, category, birthDate, breed, sex;
  std::int16_t workNo = 0;
  std::int16_t herdType = 0;
  bool listed = false;  // the national number's value is above 0
  bool left = false;    // has left the farm
  bool female() const { return !sex.empty() && sex[0] == 'F'; }
  std::string shownNationalNo() const;
};

// One row of the event register: an event with its animal. `shown`: a row known only by the
// text of the one cell a sort key is read from.
struct EventRow {
  const store::ReproRecord& event;
  const HerdAnimal& animal;
  const std::string* shown = nullptr;
};

// What the rows of the table name: the text of a cell, its sort key, the value a search meets.
namespace event_cells {

using ER = EventRow;
using Event = store::ReproRecord;
inline constexpr auto L = forms::Align::Left;

inline std::string trimmed(std::string_view s) { return base::trim(s); }

// A column's key: its text as shown, or the date it shows (a cell without one kept last).
inline ui::SortKey dateSortKey(const std::string& cell) {
  if (base::val(cell) > 0) return {base::dateKey(cell), false};
  return {"", true};
}
template <class Row, std::string (*Cell)(const Row&)>
ui::SortKey textOf(const Row& r) {
  return {r.shown ? *r.shown : Cell(r), false};
}
template <class Row, std::string (*Cell)(const Row&)>
ui::SortKey dateOf(const Row& r) {
  return dateSortKey(r.shown ? *r.shown : Cell(r));
}

inline std::string recordNo(const ER& r) { return std::to_string(r.event.RecNo); }
inline std::string animalNo(const ER& r) { return std::to_string(r.event.AnimalKey); }
inline std::string nationalNo(const ER& r) { return r.animal.shownNationalNo(); }
inline std::string workNo(const ER& r) { return base::format(r.animal.workNo, "0000"); }
// The work number is searched as its number, without the leading zeros.
inline std::string workNumber(const ER& r) { return std::to_string(r.animal.workNo); }
inline std::string name(const ER& r) { return r.animal.name; }
inline std::string lot(const ER& r) { return trimmed(r.event.Lot); }
inline std::string category(const ER& r) { return trimmed(r.event.Category); }
// The date columns show the event's date for their own kinds, the check date for the first five
// kinds, the calving term for a pregnancy or a service that has one.
template <bool (*Shown)(int kind)>
std::string eventDateIf(const ER& r) {
  return Shown(r.event.EventKind) ? trimmed(r.event.EventDate) : std::string();
}
inline bool heatKind(int k) { return k == 1 || k == 5; }
inline bool serviceKind(int k) { return k < 6 && k != 1 && k != 5; }
template <int Kind>
bool kindIs(int k) {
  return k == Kind;
}
inline std::string checkDate(const ER& r) {
  return r.event.EventKind < 6 ? trimmed(r.event.CheckDate) : std::string();
}
inline bool calvingTerm(const Event& e) {
  return e.EventKind == 6 || (e.EventKind < 6 && base::val(e.DueDate) > 0);
}
inline std::string calving(const ER& r) {
  if (r.event.EventKind == 9) return trimmed(r.event.EventDate);
  return calvingTerm(r.event) ? trimmed(r.event.DueDate) : std::string();
}
inline std::string observation(const ER& r) { return trimmed(r.event.Observation); }
inline std::string yesNoOf(std::int16_t recNo) { return recNo >= 1 ? "Oui" : "Non"; }
inline std::string medic(const ER& r) { return yesNoOf(r.event.MedicRecNo); }
inline std::string ordo(const ER& r) { return yesNoOf(r.event.OrdoRecNo); }

// What the period of the date columns is searched on: the event's date for the kinds of the
// column, the check date of any event, the calving term or else the date of a calving.
template <bool (*Searched)(int kind)>
std::string eventDateOf(const ER& r) {
  return Searched(r.event.EventKind) ? r.event.EventDate : std::string();
}
inline bool searchedService(int k) { return k >= 2 && k <= 4; }
inline std::string anyCheckDate(const ER& r) { return r.event.CheckDate; }
inline std::string anyEventDate(const ER& r) { return r.event.EventDate; }
inline std::string calvingSearched(const ER& r) {
  if (r.event.EventKind != 9) return {};
  return base::val(r.event.DueDate) > 0 ? r.event.DueDate : r.event.EventDate;
}

// A field of the event as a cell shows it: a text trimmed, a number in digits
// (`eventField<&Event::CalvingRank>`).
template <auto Field>
std::string eventField(const ER& r) {
  const auto& v = r.event.*Field;
  if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(v)>>)
    return std::to_string(v);
  else
    return trimmed(v);
}

// The sort keys: the text shown (`eventText<cell>`), the date shown (`eventDate<cell>`, a cell
// without a date kept after the others), the number shown (`eventNumber<cell>`).
template <std::string (*Cell)(const ER&)>
inline constexpr auto eventText = textOf<ER, Cell>;
template <std::string (*Cell)(const ER&)>
inline constexpr auto eventDate = dateOf<ER, Cell>;
template <std::string (*Cell)(const ER&)>
ui::SortKey eventNumber(const ER& r) {
  return {base::format(base::val(r.shown ? *r.shown : Cell(r)), "0000"), false};
}
// The search of the date columns: the period panel, met by a date of the event.
template <std::string (*Value)(const ER&)>
inline constexpr ui::ColumnSearch<ER> inPeriod{8, ui::Meets::Period, Value};

// The fields a date column reads: the event's kind and its date.
inline constexpr ui::ColumnFields KindAndDate{"EventKind", "EventDate"};

// title, width, alignment, cell, sort key, search (panel, match, value), print (title, width),
// the event's fields read, settings box (value, caption)
inline constexpr ui::GridColumn<ER> EventColumnTable[] = {
    {"", 0, L, recordNo},
    {"", 0, L, animalNo},
    {"N° national",
     1800,
     L,
     nationalNo,
     eventText<nationalNo>,
     {1},
     {"     N° NATIONAL", 1500},
     {},
     {2, "N° national"}},
    {"N° travail",
     500,
     L,
     workNo,
     eventText<workNo>,
     {2, ui::Meets::Text, workNumber},
     {"N°TRA", 500},
     {},
     {3, "N° travail"}},
    {"Nom", 1800, L, name, eventText<name>, {3}, {}, {}, {4, "Nom"}},
    {"Lot", 1800, L, lot, eventText<lot>, {10}, {"            LOT", 1500}, {"Lot"}, {5, "Lot"}},
    {"Catégorie",
     1800,
     L,
     category,
     eventText<category>,
     {5, ui::Meets::Picked},
     {},
     {"Category"},
     {6, "Catégorie"}},
    {"Chaleurs",
     1000,
     L,
     eventDateIf<heatKind>,
     eventDate<eventDateIf<heatKind>>,
     inPeriod<eventDateOf<heatKind>>,
     {"CHALEURS", 800},
     KindAndDate,
     {7, "Chaleurs"}},
    {"Voir le",
     1000,
     L,
     checkDate,
     eventDate<checkDate>,
     inPeriod<anyCheckDate>,
     {"  VOIR LE", 800},
     {"EventKind", "CheckDate"},
     {8, "Voir le"}},
    {"I-S-T",
     1000,
     L,
     eventDateIf<serviceKind>,
     eventDate<eventDateIf<serviceKind>>,
     inPeriod<eventDateOf<searchedService>>,
     {"    I-S-T", 800},
     KindAndDate,
     {9, "I - S - T"}},
    // No panel of its own: the event's date is searched with the period of the date columns.
    {"", 300, L, nullptr, nullptr, {0, ui::Meets::Period, anyEventDate}, {}, {}, {10, ""}},
    {"Gestation",
     1000,
     L,
     eventDateIf<kindIs<6>>,
     eventDate<eventDateIf<kindIs<6>>>,
     inPeriod<eventDateOf<kindIs<6>>>,
     {"  GESTAT.", 800},
     KindAndDate,
     {11, "Gestation"}},
    {"Avortement",
     1000,
     L,
     eventDateIf<kindIs<7>>,
     eventDate<eventDateIf<kindIs<7>>>,
     inPeriod<eventDateOf<kindIs<7>>>,
     {"   AVORT", 800},
     KindAndDate,
     {12, "Avortement"}},
    {"Tarissement",
     1000,
     L,
     eventDateIf<kindIs<8>>,
     eventDate<eventDateIf<kindIs<8>>>,
     inPeriod<eventDateOf<kindIs<8>>>,
     {"  TARISS", 800},
     KindAndDate,
     {13, "Tarissement"}},
    // The calving term, or the date of a calving.
    {"Vêlage",
     1000,
     L,
     calving,
     eventDate<calving>,
     inPeriod<calvingSearched>,
     {"  VELAGE", 800},
     {"EventKind", "EventDate", "DueDate"},
     {14, "Vêlage"}},
    {"Autre",
     1000,
     L,
     eventDateIf<kindIs<10>>,
     eventDate<eventDateIf<kindIs<10>>>,
     inPeriod<eventDateOf<kindIs<10>>>,
     {"   AUTRE", 800},
     KindAndDate,
     {15, "Autre"}},
    {"Observation",
     2000,
     L,
     observation,
     nullptr,
     {},
     {"         OBSERVATION", 2000},
     {"Observation"},
     {16, "Observation"}},
    {"Véto", 500, L, medic, nullptr, {}, {"VETO", 500}, {"MedicRecNo"}, {17, "Véto"}},
    {"Ordo", 500, L, ordo, nullptr, {}, {"ORDO", 500}, {"OrdoRecNo"}, {18, "Ordonnance"}}};

}  // namespace event_cells

inline constexpr int EventCols = static_cast<int>(std::size(event_cells::EventColumnTable));

// The event columns other code reads, by name: each titled column found by its title, so that a
// row put in anywhere leaves every name on its column; the untitled ones by their places.
inline constexpr int EventRecNo = 0;     // the event's record number (hidden)
inline constexpr int EventAnimalNo = 1;  // its animal's number (hidden)
inline constexpr int EventNationalNo = ui::ColumnTitled(event_cells::EventColumnTable, "N° national");
inline constexpr int EventWorkNo = ui::ColumnTitled(event_cells::EventColumnTable, "N° travail");
inline constexpr int EventName = ui::ColumnTitled(event_cells::EventColumnTable, "Nom");
inline constexpr int EventLot = ui::ColumnTitled(event_cells::EventColumnTable, "Lot");
inline constexpr int EventCategory = ui::ColumnTitled(event_cells::EventColumnTable, "Catégorie");
inline constexpr int EventHeat = ui::ColumnTitled(event_cells::EventColumnTable, "Chaleurs");
inline constexpr int EventCheck = ui::ColumnTitled(event_cells::EventColumnTable, "Voir le");  // red
inline constexpr int EventService = ui::ColumnTitled(event_cells::EventColumnTable, "I-S-T");
// The event's date, searched by the period of the date columns: the narrow untitled column after
// "I-S-T".
inline constexpr int EventDate = EventService + 1;
inline constexpr int EventPregnancy = ui::ColumnTitled(event_cells::EventColumnTable, "Gestation");
inline constexpr int EventAbortion = ui::ColumnTitled(event_cells::EventColumnTable, "Avortement");
inline constexpr int EventDryingOff = ui::ColumnTitled(event_cells::EventColumnTable, "Tarissement");
inline constexpr int EventCalving =
    ui::ColumnTitled(event_cells::EventColumnTable, "Vêlage");  // red with a term
inline constexpr int EventOther = ui::ColumnTitled(event_cells::EventColumnTable, "Autre");
inline constexpr int EventObservation = ui::ColumnTitled(event_cells::EventColumnTable, "Observation");
inline constexpr int EventVet = ui::ColumnTitled(event_cells::EventColumnTable, "Véto");
inline constexpr int EventPrescription = ui::ColumnTitled(event_cells::EventColumnTable, "Ordo");
static_assert(ui::NamesMatchTitles(event_cells::EventColumnTable,
                                   {ui::Named<EventRecNo>(""), ui::Named<EventAnimalNo>(""),
                                    ui::Named<EventDate>("")}));

// The settings: value k of the file is kept by the box whose row names k, and hides that row's
// column, wherever the row stands; the file holds as many values as the highest one named. Value 1
// has no box: it is ignored and written empty. The boxes stand in the window in the grid's order.
inline constexpr auto EventSettingsColumns = ui::GovernedColumnsOf<event_cells::EventColumnTable>();
inline constexpr int SettingsCount = ui::HighestBoxValue(event_cells::EventColumnTable);
static_assert(ui::BoxValuesDistinct(event_cells::EventColumnTable), "each box keeps a value of its own");
static_assert(std::size(EventSettingsColumns) == SettingsCount - 1, "values 2 to the last have a box each");

}  // namespace repro

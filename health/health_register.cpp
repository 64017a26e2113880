#include "health/health_register.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/grid.h"
#include "store/agenda_records.h"
#include "store/column.h"
#include "store/entry_records.h"
#include "store/records.h"
#include "store/slot_block.h"
#include "ui/grid_shading.h"

namespace health {

namespace {

using M = store::MedicRecord;
using O = store::OrdoMedicRecord;
using Row = RegisterRow;
constexpr auto L = forms::Align::Left;

std::string yesNo(bool b) { return b ? "Oui" : "Non"; }

// The sort key of a date field's trimmed text: its date key, or absent when the field holds no
// date (its day reads 0). A sort reads it for every row: a day of two digits before its "/" is
// read by its characters, without parsing a number.
inline ui::SortKey dateSortKey(std::string_view trimmed) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool twoDigitDay = trimmed.size() >= 3 && digit(trimmed[0]) && digit(trimmed[1]) && trimmed[2] == '/';
  const bool noDay = twoDigitDay ? trimmed[0] == '0' && trimmed[1] == '0' : base::val(trimmed) <= 0;
  if (noDay) return {std::string(), true};
  return {base::dateKey(trimmed), false};
}

// A field's text trimmed, read in the slot without building a text when it is plain.
template <ui::FieldName Name>
std::string_view trimmedIn(const Row& r) {
  thread_local std::string scratch;
  return ui::SlotColumn<M, Name>().trimmed(r.slot, scratch);
}

// A date field ordered by its date key; an intervention without that date is kept last.
template <ui::FieldName Name>
ui::SortKey dateKey(const Row& r) {
  return dateSortKey(trimmedIn<Name>(r));
}

// The work number in four digits, as the load writes it and as a search compares it.
std::string fourDigitWorkNo(const Row& r) {
  return base::format(ui::SlotColumn<M, "WorkNo">().int16(r.slot), "0000");
}
// "Oui" when analyses were made; "Non" otherwise.
std::string analysed(const Row& r) { return yesNo(!trimmedIn<"Analyses">(r).empty()); }
// "Oui" when the number read from the start of the prescription number is above 0.
std::string prescribed(const Row& r) { return yesNo(base::val(trimmedIn<"PrescriptionNo">(r)) > 0); }
// A column computed from its record ordered by its text.
template <std::string (*Cell)(const Row&)>
ui::SortKey textOf(const Row& r) {
  return {Cell(r)};
}

constexpr ui::ColumnSearch<Row> Lots{10}, Picked{5, ui::Meets::Picked}, Dates{8, ui::Meets::Period};

// A field's text trimmed (a number field in digits), and its order as a text.
template <ui::FieldName Name>
constexpr auto text = &ui::SlotText<M, Name>;
template <ui::FieldName Name>
constexpr auto textKey = &ui::SlotTextKey<M, Name>;

// title, width, alignment, cell, sort key, search (panel, match, value), print (title, width)
constexpr auto registerTable(bool fourDigits) {
  return std::to_array<ui::GridColumn<Row>>({
      {"", 0, L, text<"RecNo">, textKey<"RecNo">},
      {"", 0, L, text<"AnimalKey">, textKey<"AnimalKey">},
      {"N° national",
       1300,
       L,
       text<"ShownNationalNo">,
       textKey<"ShownNationalNo">,
       {1},
       {"     N° NATIONAL", 1500}},
      {"N° travail",
       500,
       L,
       fourDigits ? &fourDigitWorkNo : text<"WorkNo">,
       textKey<"WorkNo">,
       {2, ui::Meets::Text, fourDigitWorkNo},
       {"TRAV", 600}},
      {"Nom", 1700, L, text<"Name">, textKey<"Name">, {3}, {"          NOM", 1500}},
      {"Lot", 1700, L, text<"Lot">, textKey<"Lot">, Lots, {"          LOT", 1500}},
      {"Date Inter",
       1000,
       L,
       text<"InterventionDate">,
       dateKey<"InterventionDate">,
       Dates,
       {"DATE INTER", 1000}},
      {"Objet", 2000, L, text<"Affection">, textKey<"Affection">, Picked, {"     INTERVENTION", 1500}},
      {"An", 400, L, analysed, textOf<analysed>, {}, {"ANA", 400}},
      {"Ord", 400, L, prescribed, textOf<prescribed>, {}, {"ORD", 400}},
      {"Obs", 2000, L, text<"Observation">, textKey<"Observation">, {}, {"         OBSERVATION", 2000}},
      {"Début", 1000, L, text<"TreatmentStart">, dateKey<"TreatmentStart">, Dates, {"DEB. TRAIT.", 1000}},
      {"Fin", 1000, L, text<"TreatmentEnd">, dateKey<"TreatmentEnd">, Dates, {" FIN TRAIT.", 1000}},
      {"Rappel", 500, L, text<"Recall">, textKey<"Recall">, {}, {"RAPP", 500}},
      {"Lait", 500, L, text<"MilkWithdrawalDays">, textKey<"MilkWithdrawalDays">, {}, {"LAIT", 500}},
      {"Traites", 500, L, text<"MilkingsDiscarded">, textKey<"MilkingsDiscarded">, {}, {"TRAI", 500}},
      {"Viande", 500, L, text<"MeatWithdrawalDays">, textKey<"MeatWithdrawalDays">, {}, {"VIAN", 500}},
      {"Nom Inter", 1300, L, text<"Practitioner">, textKey<"Practitioner">, {}, {"     NOM INTER", 1500}},
  });
}

constexpr auto ShownColumns = registerTable(false);
constexpr auto LoadedColumns = registerTable(true);

// The count, and every name held to its column's title: those the settings govern and the two
// hidden ones.
static_assert(ShownColumns.size() == RegisterCols);
static_assert(ui::NamesMatchTitles(ShownColumns, SanitaireSettingsColumns<>));
static_assert(ui::NamesMatchTitles(ShownColumns,
                                   {ui::Named<RegisterRecNo>(""), ui::Named<RegisterAnimalNo>("")}));

}  // namespace

ui::GridColumns<RegisterRow> registerColumns(bool fourDigitWorkNo) {
  if (fourDigitWorkNo) return LoadedColumns;
  return ShownColumns;
}

SanitaireSettings readSanitaireSettings() {
  SanitaireSettings v{};
  ui::ReadColumnSettings(SanitaireColumnSettings, v);
  return v;
}

void applyRegisterWidths(forms::FlexGrid& grid) {
  int c = 0;
  for (const auto& column : registerColumns(false)) grid.setColWidth(c++, column.width);
}

void writeRegisterTitles(forms::FlexGrid& grid) {
  int c = 0;
  for (const auto& column : registerColumns(false)) grid.setTextMatrix(0, c++, column.title);
}

void resetRegisterGrid(forms::FlexGrid& grid) { ui::LayOutGrid(grid, registerColumns(false)); }

bool hideRegisterColumns(forms::FlexGrid& grid, const SanitaireSettings& values) {
  return ui::HideGovernedColumns(grid, values, 1, SanitaireSettingsColumns<>);
}

bool isListedIntervention(const store::MedicRecord& r) { return !store::isDeleted(r.ShownNationalNo); }

std::string registerCell(const store::MedicRecord& r, int col, bool fourDigitWorkNo) {
  const auto columns = registerColumns(fourDigitWorkNo);
  if (col < 0 || col >= static_cast<int>(columns.size())) return {};
  const auto& column = columns[static_cast<std::size_t>(col)];
  const store::SlotBytes slot = store::slotOf(r);
  return column.cell ? column.cell(Row{slot.slot()}) : std::string();
}

void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MedicRecord& r, bool fourDigitWorkNo) {
  fillRegisterRowFromSlot(grid, row, store::slotOf(r).slot(), fourDigitWorkNo);
}

void fillRegisterRowFromSlot(forms::FlexGrid& grid, int row, store::Slot slot, bool fourDigitWorkNo) {
  ui::FillGridRow(grid, row, registerColumns(fourDigitWorkNo), Row{slot});
}

ui::SortKey registerSortKey(const store::MedicRecord& r, int col) {
  // A record in memory orders its whole date, however long.
  const std::string* date = col == RegisterInterventionDate ? &r.InterventionDate
                            : col == RegisterTreatmentStart ? &r.TreatmentStart
                            : col == RegisterTreatmentEnd   ? &r.TreatmentEnd
                                                            : nullptr;
  if (date) return dateSortKey(base::trim(*date));
  const store::SlotBytes slot = store::slotOf(r);
  return ui::ColumnSortKey(registerColumns(false), col, Row{slot.slot()});
}

std::optional<ui::SortKey> registerSortKeyOfSlot(store::Slot slot, int col) {
  if (ui::SlotColumn<M, "ShownNationalNo">().marksDeleted(slot)) return std::nullopt;
  return ui::ColumnSortKey(registerColumns(false), col, Row{slot});
}

std::vector<std::int32_t> interventionsInProgress(const std::vector<store::MedicRecord>& records,
                                                  const std::string& refDate) {
  std::vector<std::int32_t> out;
  const std::string today = base::dateKey(refDate);
  std::int32_t recNo = 0;
  for (const auto& r : records) {
    ++recNo;
    if (!isListedIntervention(r)) continue;
    const std::string start = base::dateKey(base::trim(r.TreatmentStart));
    const std::string end = base::dateKey(base::trim(r.TreatmentEnd));
    if (today < start || today > end) continue;
    out.push_back(recNo);
  }
  return out;
}

InterventionDeletion deleteIntervention(store::Commit& commit, std::int32_t recNo, std::int32_t animalNo) {
  InterventionDeletion out;
  if (recNo <= 0 || animalNo <= 0) return out;
  // The object and date that the health state names are read before the record is blanked.
  const store::MedicRecord before = store::readIntervention(recNo);
  const std::string object = base::trim(before.Affection);
  const std::string date = base::trim(before.InterventionDate);

  const store::SlotFile medic(store::InterventionsFile, store::MedicRecord::SlotLength);
  if (!(out.failure = commit.write(medic, recNo, store::deletedSlot<M>("ShownNationalNo")))) return out;

  // Its reminders: those of the "Sanitaire" module that name this record.
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  const std::int32_t n = store::countedRecords(store::AgendaCounterPath, agenda.slots());
  std::vector<std::pair<std::int32_t, store::SlotBytes>> retired;
  std::int32_t i = 0;
  for (auto& a : agenda.readAll(n)) {
    ++i;
    if (base::trim(a.Module) != "Sanitaire" || a.SourceRecNo != recNo) continue;
    a.Module = store::DeletedMarker;
    retired.emplace_back(i, store::slotOf(a));
  }
  if (!(out.failure = commit.writeSlots(agenda.slots(), retired))) return out;
  out.remindersMarked = static_cast<int>(retired.size());

  // The animal's health state, when it still describes this intervention.
  store::RecordFile<store::EtatRecord> etat(store::EtatFile);
  if (animalNo > etat.slotCount()) return out;
  store::EtatRecord state = etat.read(animalNo);
  if (object.empty() || base::trim(state.HealthSubject) != object || base::trim(state.HealthDate) != date)
    return out;
  state.HealthSubject.clear();
  state.HealthDate.clear();
  state.MilkWithdrawalEnd.clear();
  if (!(out.failure = etat.write(commit, animalNo, state))) return out;
  out.stateCleared = true;
  return out;
}

bool sameLineButNumber(store::Slot a, store::Slot b) {
  static const store::Column<store::OrdoMedicRecord> number("RecNo");
  return number.sameElsewhere(a, b);
}

namespace {

// The distinct lines of one prescription number, taken from the slots of OrdoMedic.fic as they go
// by in file order; only the lines kept are decoded.
class LinesOfNumber {
 public:
  explicit LinesOfNumber(const std::string& prescriptionNo) : number_(base::trim(prescriptionNo)) {}
  bool wanted() const { return !number_.empty(); }
  void take(store::Slot slot) {
    static const store::Column<O> number("PrescriptionNo");
    if (number.marksDeleted(slot) || number.trimmed(slot, scratch_) != number_) return;
    const store::SlotBlock kept(kept_, O::SlotLength);
    for (std::int32_t n = 1; n <= kept.count(); ++n)
      if (sameLineButNumber(kept.slot(n), slot)) return;
    kept_.append(slot);
    lines_.push_back(store::decode<O>(slot));
  }
  std::vector<O> lines() && { return std::move(lines_); }

 private:
  std::string number_, scratch_;
  store::SlotBytes kept_;  // the slots of the lines kept, one after the other
  std::vector<O> lines_;
};

}  // namespace

std::vector<O> prescriptionLinesOf(const store::SlotBytes& slots, const std::string& prescriptionNo) {
  LinesOfNumber join(prescriptionNo);
  if (!join.wanted()) return {};
  const store::SlotBlock block(slots, O::SlotLength);
  for (std::int32_t n = 1; n <= block.count(); ++n) join.take(block.slot(n));
  return std::move(join).lines();
}

std::vector<O> prescriptionLinesOf(const std::string& prescriptionNo) {
  LinesOfNumber join(prescriptionNo);
  if (!join.wanted()) return {};
  const store::SlotFile file(store::PrescriptionLinesFile, O::SlotLength);
  file.scan(1, store::countedRecords(store::PrescriptionLineCountFile, file),
            [&](std::int32_t, store::Slot slot) { join.take(slot); });
  return std::move(join).lines();
}

}  // namespace health

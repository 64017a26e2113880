#include "health/health_register.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/grid.h"
#include "store/agenda_records.h"
#include "store/column.h"
#include "store/entry_records.h"
#include "store/records.h"
#include "ui/grid_shading.h"

namespace health {

namespace {

constexpr std::array<int, RegisterCols> kWidths{0,   0,    1300, 500,  1700, 1700, 1000, 2000, 400,
                                                400, 2000, 1000, 1000, 500,  500,  500,  500,  1300};
constexpr std::array<const char*, RegisterCols> kTitles{
    "",    "",    "N° national", "N° travail", "Nom",    "Lot",  "Date Inter", "Objet",  "An",
    "Ord", "Obs", "Début",       "Fin",        "Rappel", "Lait", "Traites",    "Viande", "Nom Inter"};

std::string yesNo(bool b) { return b ? "Oui" : "Non"; }

using M = store::MedicRecord;
using O = store::OrdoMedicRecord;

// The sort key of a date field's trimmed text: its date key, or absent when the field holds no
// date (its day reads 0).
ui::SortKey dateSortKey(std::string_view trimmed) {
  // A day of two digits before its "/" is read without parsing a number.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool twoDigitDay = trimmed.size() >= 3 && digit(trimmed[0]) && digit(trimmed[1]) && trimmed[2] == '/';
  const bool noDay = twoDigitDay ? trimmed.starts_with("00") : base::val(trimmed) <= 0;
  if (noDay) return {std::string(), true};
  return {base::dateKey(trimmed), false};
}

}  // namespace

SanitaireSettings readSanitaireSettings() {
  SanitaireSettings v{};
  ui::readColumnSettings(SanitaireColumnSettings, v);
  return v;
}

void applyRegisterWidths(forms::FlexGrid& grid) {
  for (int c = 0; c < RegisterCols; ++c) grid.setColWidth(c, kWidths[static_cast<std::size_t>(c)]);
}

void writeRegisterTitles(forms::FlexGrid& grid) {
  for (int c = 2; c < RegisterCols; ++c) grid.setTextMatrix(0, c, kTitles[static_cast<std::size_t>(c)]);
}

void resetRegisterGrid(forms::FlexGrid& grid) {
  grid.clear();
  grid.setRows(2);
  for (int c = 0; c < RegisterCols; ++c) grid.setColAlignment(c, forms::Align::Left);
  applyRegisterWidths(grid);
  writeRegisterTitles(grid);
}

bool hideRegisterColumns(forms::FlexGrid& grid, const SanitaireSettings& values) {
  bool hidden = false;
  for (int k = 1; k <= SanitaireSettingsCount; ++k) {
    if (values[static_cast<std::size_t>(k)] != 0) continue;
    grid.setColWidth(k + 1, 0);
    hidden = true;
  }
  return hidden;
}

bool isListedIntervention(const store::MedicRecord& r) { return !store::isDeleted(r.ShownNationalNo); }

std::string registerCell(const store::MedicRecord& r, int col, bool fourDigitWorkNo) {
  switch (col) {
    case 0: return std::to_string(r.RecNo);
    case 1: return std::to_string(r.AnimalKey);
    case 2: return base::trim(r.ShownNationalNo);
    case 3: return fourDigitWorkNo ? base::format(r.WorkNo, "0000") : std::to_string(r.WorkNo);
    case 4: return base::trim(r.Name);
    case 5: return base::trim(r.Lot);
    case 6: return base::trim(r.InterventionDate);
    case 7: return base::trim(r.Affection);
    case 8: return yesNo(!base::trim(r.Analyses).empty());
    case 9: return yesNo(base::val(r.PrescriptionNo) > 0);
    case 10: return base::trim(r.Observation);
    case 11: return base::trim(r.TreatmentStart);
    case 12: return base::trim(r.TreatmentEnd);
    case 13: return base::trim(r.Recall);
    case 14: return base::trim(r.MilkWithdrawalDays);
    case 15: return base::trim(r.MilkingsDiscarded);
    case 16: return base::trim(r.MeatWithdrawalDays);
    case 17: return base::trim(r.Practitioner);
    default: return {};
  }
}

void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MedicRecord& r, bool fourDigitWorkNo) {
  for (int c = 0; c < RegisterCols; ++c) grid.setTextMatrix(row, c, registerCell(r, c, fourDigitWorkNo));
}

namespace {

std::string_view numberText(std::int16_t n, std::array<char, 8>& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// The field shown trimmed in each text column (2, 4..7, 10..17), found once.
const std::vector<std::pair<int, store::Column<M>>>& textColumns() {
  static const auto columns = [] {
    constexpr std::array<const char*, RegisterCols> names{nullptr,
                                                          nullptr,
                                                          "ShownNationalNo",
                                                          nullptr,
                                                          "Name",
                                                          "Lot",
                                                          "InterventionDate",
                                                          "Affection",
                                                          nullptr,
                                                          nullptr,
                                                          "Observation",
                                                          "TreatmentStart",
                                                          "TreatmentEnd",
                                                          "Recall",
                                                          "MilkWithdrawalDays",
                                                          "MilkingsDiscarded",
                                                          "MeatWithdrawalDays",
                                                          "Practitioner"};
    std::vector<std::pair<int, store::Column<M>>> out;
    for (int c = 0; c < RegisterCols; ++c)
      if (const char* name = names[static_cast<std::size_t>(c)]) out.emplace_back(c, store::Column<M>(name));
    return out;
  }();
  return columns;
}

// The date field a column sorts on, or nullptr for the columns that sort by their cell.
const store::Column<M>* dateColumnOf(int col) {
  static const store::Column<M> intervention("InterventionDate"), start("TreatmentStart"),
      end("TreatmentEnd");
  return col == 6 ? &intervention : col == 11 ? &start : col == 12 ? &end : nullptr;
}

}  // namespace

void fillRegisterRowFromSlot(forms::FlexGrid& grid, int row, std::string_view slot, bool fourDigitWorkNo) {
  static const store::Column<M> recNo("RecNo"), animal("AnimalKey"), workNo("WorkNo"), analyses("Analyses"),
      prescription("PrescriptionNo");
  thread_local std::string scratch;
  std::array<char, 8> digits{};
  grid.setCellText(row, 0, numberText(recNo.int16(slot), digits));
  grid.setCellText(row, 1, numberText(animal.int16(slot), digits));
  const std::int16_t work = workNo.int16(slot);
  if (fourDigitWorkNo)
    grid.setCellText(row, 3, base::format(work, "0000"));
  else
    grid.setCellText(row, 3, numberText(work, digits));
  grid.setCellText(row, 8, yesNo(!analyses.trimmed(slot, scratch).empty()));
  grid.setCellText(row, 9, yesNo(base::val(prescription.trimmed(slot, scratch)) > 0));
  for (const auto& [c, field] : textColumns()) grid.setCellText(row, c, field.trimmed(slot, scratch));
}

ui::SortKey registerSortKey(const store::MedicRecord& r, int col) {
  const std::string* date = col == 6    ? &r.InterventionDate
                            : col == 11 ? &r.TreatmentStart
                            : col == 12 ? &r.TreatmentEnd
                                        : nullptr;
  if (date) return dateSortKey(base::trim(*date));
  // The work number sorts as the text of its plain number; every other column by its cell.
  return {registerCell(r, col, false), false};
}

std::optional<ui::SortKey> registerSortKeyOfSlot(std::string_view slot, int col) {
  static const store::Column<M> shown("ShownNationalNo");
  if (shown.marksDeleted(slot)) return std::nullopt;
  if (const auto* date = dateColumnOf(col)) {
    thread_local std::string scratch;
    return dateSortKey(date->trimmed(slot, scratch));
  }
  return registerSortKey(store::decode<M>(slot), col);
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

InterventionDeletion deleteIntervention(std::int32_t recNo, std::int32_t animalNo) {
  InterventionDeletion out;
  if (recNo <= 0 || animalNo <= 0) return out;
  // The object and date that the health state names are read before the record is blanked.
  const store::MedicRecord before = store::readIntervention(recNo);
  const std::string object = base::trim(before.Affection);
  const std::string date = base::trim(before.InterventionDate);

  std::string blank(store::MedicRecord::Length, '\0');
  static const store::Column<M> key("ShownNationalNo");
  key.patch(blank, std::string(store::DeletedMarker));
  store::SlotFile medic(store::InterventionsFile, store::MedicRecord::SlotLength);
  if (!(out.failure = medic.write(recNo, blank))) return out;

  // Its reminders: those of the "Sanitaire" module that name this record.
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  const std::int32_t n = store::countedRecords(store::AgendaCounterPath, agenda.slots());
  std::int32_t i = 0;
  for (auto& a : agenda.readAll(n)) {
    ++i;
    if (base::trim(a.Module) != "Sanitaire" || a.SourceRecNo != recNo) continue;
    a.Module = store::DeletedMarker;
    if (!(out.failure = agenda.write(i, a))) return out;
    ++out.remindersMarked;
  }

  // The animal's health state, when it still describes this intervention.
  store::RecordFile<store::EtatRecord> etat(store::EtatFile);
  if (animalNo > etat.slotCount()) return out;
  store::EtatRecord state = etat.read(animalNo);
  if (object.empty() || base::trim(state.HealthSubject) != object || base::trim(state.HealthDate) != date)
    return out;
  state.HealthSubject.clear();
  state.HealthDate.clear();
  state.MilkWithdrawalEnd.clear();
  if (!(out.failure = etat.write(animalNo, state))) return out;
  out.stateCleared = true;
  return out;
}

bool sameLineButNumber(std::string_view a, std::string_view b) {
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
  void take(std::string_view slot) {
    static const store::Column<O> number("PrescriptionNo");
    if (number.marksDeleted(slot) || number.trimmed(slot, scratch_) != number_) return;
    const std::string_view kept = kept_;
    for (std::size_t at = 0; at < kept.size(); at += O::SlotLength)
      if (sameLineButNumber(kept.substr(at, O::SlotLength), slot)) return;
    kept_.append(slot);
    lines_.push_back(store::decode<O>(slot));
  }
  std::vector<O> lines() && { return std::move(lines_); }

 private:
  std::string number_, scratch_;
  std::string kept_;  // the slots of the lines kept, one after the other
  std::vector<O> lines_;
};

}  // namespace

std::vector<O> prescriptionLinesOf(std::string_view slots, const std::string& prescriptionNo) {
  LinesOfNumber join(prescriptionNo);
  if (!join.wanted()) return {};
  for (std::size_t at = 0; at + O::SlotLength <= slots.size(); at += O::SlotLength)
    join.take(slots.substr(at, O::SlotLength));
  return std::move(join).lines();
}

std::vector<O> prescriptionLinesOf(const std::string& prescriptionNo) {
  LinesOfNumber join(prescriptionNo);
  if (!join.wanted()) return {};
  const store::SlotFile file(store::PrescriptionLinesFile, O::SlotLength);
  file.scan(1, store::countedRecords(store::PrescriptionLineCountFile, file),
            [&](std::int32_t, std::string_view slot) { join.take(slot); });
  return std::move(join).lines();
}

}  // namespace health

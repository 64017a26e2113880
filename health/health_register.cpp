#include "health/health_register.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "base/convert.h"
#include "forms/grid.h"
#include "store/agenda_records.h"
#include "store/codec.h"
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

// The date key of a field, or nothing when the field holds no date (its day reads 0).
std::optional<std::string> dateKeyOf(const std::string& field) {
  const std::string t = base::trim(field);
  if (base::val(t) <= 0) return std::nullopt;
  return base::dateKey(t);
}

}  // namespace

SanitaireSettings readSanitaireSettings() {
  SanitaireSettings v{};
  ui::readColumnSettings(SanitaireColumnSettings, v);
  return v;
}

store::WriteResult writeSanitaireSettings(const SanitaireSettings& values) {
  return ui::writeColumnSettings(SanitaireColumnSettings, values);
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

// A text field of a slot with its blanks cut at both ends: the stored characters themselves when
// they are plain, else decoded into a scratch text.
class SlotTexts {
 public:
  std::string_view of(std::string_view slot, const store::Field<store::MedicRecord>& f) {
    const std::string_view raw = slot.substr(f.offset, f.width);
    // Blanks are plain characters: the field is plain when what is left between them is.
    std::size_t end = raw.size();
    constexpr std::uint64_t blanks = 0x2020202020202020ULL;
    while (end >= 8) {
      std::uint64_t word;
      std::memcpy(&word, raw.data() + end - 8, 8);
      if (word != blanks) break;
      end -= 8;
    }
    while (end > 0 && raw[end - 1] == ' ') --end;
    std::size_t first = 0;
    while (first < end && raw[first] == ' ') ++first;
    const std::string_view kept = raw.substr(first, end - first);
    if (store::codec_detail::isAscii(kept.data(), kept.size())) return kept;
    store::codec_detail::decodeText(decoded_, raw.data(), raw.size());
    scratch_ = base::trim(decoded_);
    return scratch_;
  }

 private:
  std::string decoded_, scratch_;
};

std::int16_t int16At(std::string_view slot, const store::Field<store::MedicRecord>& f) {
  return std::bit_cast<std::int16_t>(
      store::codec_detail::loadLittleEndian<std::uint16_t>(slot.data() + f.offset));
}

std::string_view numberText(std::int16_t n, std::array<char, 8>& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

}  // namespace

void fillRegisterRowFromSlot(forms::FlexGrid& grid, int row, std::string_view slot, bool fourDigitWorkNo) {
  using M = store::MedicRecord;
  // The fields of columns 2, 4..7, 10..17 in column order, then the others.
  static const std::array<const store::Field<M>*, RegisterCols> texts{
      nullptr,
      nullptr,
      &store::fieldNamed<M>("ShownNationalNo"),
      nullptr,
      &store::fieldNamed<M>("Name"),
      &store::fieldNamed<M>("Lot"),
      &store::fieldNamed<M>("InterventionDate"),
      &store::fieldNamed<M>("Affection"),
      nullptr,
      nullptr,
      &store::fieldNamed<M>("Observation"),
      &store::fieldNamed<M>("TreatmentStart"),
      &store::fieldNamed<M>("TreatmentEnd"),
      &store::fieldNamed<M>("Recall"),
      &store::fieldNamed<M>("MilkWithdrawalDays"),
      &store::fieldNamed<M>("MilkingsDiscarded"),
      &store::fieldNamed<M>("MeatWithdrawalDays"),
      &store::fieldNamed<M>("Practitioner")};
  static const auto& recNo = store::fieldNamed<M>("RecNo");
  static const auto& animal = store::fieldNamed<M>("AnimalKey");
  static const auto& workNo = store::fieldNamed<M>("WorkNo");
  static const auto& analyses = store::fieldNamed<M>("Analyses");
  static const auto& prescription = store::fieldNamed<M>("PrescriptionNo");
  thread_local SlotTexts fields;
  std::array<char, 8> digits{};
  grid.setCellText(row, 0, numberText(int16At(slot, recNo), digits));
  grid.setCellText(row, 1, numberText(int16At(slot, animal), digits));
  const std::int16_t work = int16At(slot, workNo);
  if (fourDigitWorkNo)
    grid.setCellText(row, 3, base::format(work, "0000"));
  else
    grid.setCellText(row, 3, numberText(work, digits));
  grid.setCellText(row, 8, yesNo(!fields.of(slot, analyses).empty()));
  grid.setCellText(row, 9, yesNo(base::val(fields.of(slot, prescription)) > 0));
  for (int c = 0; c < RegisterCols; ++c)
    if (const auto* f = texts[static_cast<std::size_t>(c)]) grid.setCellText(row, c, fields.of(slot, *f));
}

ui::SortKey registerSortKey(const store::MedicRecord& r, int col) {
  const std::string* date = col == 6    ? &r.InterventionDate
                            : col == 11 ? &r.TreatmentStart
                            : col == 12 ? &r.TreatmentEnd
                                        : nullptr;
  if (date) {
    const auto key = dateKeyOf(*date);
    if (!key) return {std::string(), true};
    return {*key, false};
  }
  // The work number sorts as the text of its plain number; every other column by its cell.
  return {registerCell(r, col, false), false};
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
  const auto& key = store::fieldNamed<store::MedicRecord>("ShownNationalNo");
  std::string marker(key.width, ' ');
  marker.replace(0, 3, store::DeletedMarker);
  blank.replace(key.offset, key.width, marker);
  store::SlotFile medic(store::InterventionsFile, store::MedicRecord::SlotLength);
  if (!(out.failure = medic.write(recNo, blank))) return out;

  // Its reminders: those of the "Sanitaire" module that name this record.
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  const std::int32_t n = std::min(store::readCounter(store::AgendaCounterPath), agenda.slotCount());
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
  static const auto& number = store::fieldNamed<store::OrdoMedicRecord>("RecNo");
  if (a.size() != b.size()) return false;
  const std::size_t from = number.offset, to = number.offset + number.width;
  if (a.size() < to) return a == b;
  return a.substr(0, from) == b.substr(0, from) && a.substr(to) == b.substr(to);
}

std::vector<store::OrdoMedicRecord> prescriptionLinesOf(const std::vector<store::OrdoMedicRecord>& lines,
                                                        const std::string& prescriptionNo) {
  std::vector<store::OrdoMedicRecord> out;
  const std::string number = base::trim(prescriptionNo);
  if (number.empty()) return out;
  std::vector<std::string> seen;  // the bytes of each line kept
  for (const auto& line : lines) {
    if (store::isDeleted(line.PrescriptionNo) || base::trim(line.PrescriptionNo) != number) continue;
    std::string bytes = store::encode(line);
    if (std::any_of(seen.begin(), seen.end(),
                    [&](const std::string& kept) { return sameLineButNumber(kept, bytes); }))
      continue;
    seen.push_back(std::move(bytes));
    out.push_back(line);
  }
  return out;
}

}  // namespace health

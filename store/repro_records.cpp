/*
 * Keeps the reproduction events and the lactations that follow from them. An event of the right
 * kind opens a lactation, milk controls and drying off update it, and two undo functions take a
 * calving or a drying off back. Those steps change only the records in memory, the animal's state
 * and its lactation, so the caller must save both, normally in one Commit. The lookups find which
 * record to change by the shown national number.
 */
#include "store/repro_records.h"

#include <algorithm>
#include <array>

#include "base/convert.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/records.h"

namespace store {

namespace {

// Indexed by event kind minus one, so the order is tied to the stored kind numbers and must not be
// rearranged.
constexpr std::array<std::string_view, 10> Captions = {
    "Chaleurs",  "Insémination", "Saillie",     "Transplantation", "Retour",
    "Gestation", "Avortement",   "Tarissement", "Vêlage",          "Autre Repro"};

// The national number a deleted record carries: the marker and blanks, 20 characters.
std::string deletedNationalNo() { return std::string(DeletedMarker) + std::string(17, ' '); }

// Two blank dates do not count as equal; otherwise an undo could match an event without a date to
// a lactation without one.
bool sameDate(const std::string& a, const std::string& b) {
  const std::string ta = base::trim(a);
  return !ta.empty() && ta == base::trim(b);
}

}  // namespace

// Kinds run from 1 to 10: 9 gives Captions[8], "Vêlage", while 0 or 11 gives an empty text instead
// of reading outside the array.
std::string_view reproEventCaption(std::int16_t kind) {
  if (kind < 1 || kind > 10) return {};
  return Captions[static_cast<std::size_t>(kind - 1)];
}

// An abortion starts a lactation just as a calving does, so code that handles one must handle the
// other.
bool opensLactation(std::int16_t kind) {
  return kind == static_cast<std::int16_t>(ReproEventKind::Calving) ||
         kind == static_cast<std::int16_t>(ReproEventKind::Abortion);
}

// Field order and widths are the stored format: 11 int16 fields at two bytes and 630 bytes of
// text, 652 in all.
const FieldTable<ReproRecord>& ReproRecord::fields() {
  using R = ReproRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .int16("AnimalKey", &R::AnimalKey)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 20, &R::Name)
                                         .text("Lot", 40, &R::Lot)
                                         .text("Category", 40, &R::Category)
                                         .int16("EventKind", &R::EventKind)
                                         .text("EventLabel", 40, &R::EventLabel)
                                         .int16("CalvingRank", &R::CalvingRank)
                                         .text("EventDate", 10, &R::EventDate)
                                         .text("CheckDate", 10, &R::CheckDate)
                                         .text("DueDate", 10, &R::DueDate)
                                         .text("BullNationalNo", 20, &R::BullNationalNo)
                                         .text("BullName", 40, &R::BullName)
                                         .text("BullBreed", 40, &R::BullBreed)
                                         .text("Practitioner", 40, &R::Practitioner)
                                         .text("Observation", 200, &R::Observation)
                                         .int16("CalfNo", &R::CalfNo)
                                         .int16("CalvingEase", &R::CalvingEase)
                                         .int16("MedicRecNo", &R::MedicRecNo)
                                         .int16("OrdoRecNo", &R::OrdoRecNo)
                                         .int16("Reserved3", &R::Reserved3)
                                         .int16("Reserved4", &R::Reserved4)
                                         .text("Reserved5", 10, &R::Reserved5)
                                         .text("Reserved6", 10, &R::Reserved6)
                                         .text("Reserved7", 40, &R::Reserved7)
                                         .text("Reserved8", 40, &R::Reserved8)
                                         .done();
  return table;
}

// Makes a whole slot of zero bytes with only the national number filled in, so nothing of the
// former event remains. The key is put in as raw bytes at the offset taken from the field table.
std::string deletedReproSlot() {
  std::string bytes(ReproRecord::Length, '\0');
  const auto& f = fieldNamed<ReproRecord>("ShownNationalNo");
  // The replacement is 20 characters, 3 of marker and 17 blanks, the same as the field's width, so
  // the slot keeps its length and later fields do not shift.
  bytes.replace(f.offset, f.width, deletedNationalNo());
  return bytes;
}

// Overwrites the slot in place and leaves the counter alone, so the other events keep their record
// numbers.
WriteResult blankReproEvent(Commit& commit, std::int32_t recNo) {
  return commit.write(SlotFile(ReproFile, ReproRecord::SlotLength), recNo, deletedReproSlot());
}

std::int32_t reproEventCount() {
  const SlotFile file(ReproFile, ReproRecord::SlotLength);
  return countedRecords(ReproCounter, file);
}

const FieldTable<LactationRecord>& LactationRecord::fields() {
  using R = LactationRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("LactationNo", &R::LactationNo)
                                         .int16("LastControlNo", &R::LastControlNo)
                                         .text("LastControlDate", 10, &R::LastControlDate)
                                         .text("CalvingDate", 10, &R::CalvingDate)
                                         .text("EndDate", 10, &R::EndDate)
                                         .text("PlannedDryOffDate", 10, &R::PlannedDryOffDate)
                                         .text("CumulatedQuantity", 10, &R::CumulatedQuantity)
                                         .text("Reserved1", 10, &R::Reserved1)
                                         .done();
  return table;
}

// Scans the raw key column and decodes just the record finally chosen. A blank number is refused
// first, since it would match records whose key is blank.
std::optional<LactationRecord> currentLactation(std::string_view shownNationalNo) {
  const std::string wanted = base::trim(shownNationalNo);
  if (wanted.empty()) return std::nullopt;
  const RecordFile<LactationRecord> file(LactationFile);
  const std::int32_t n = countedRecords(LactationCounter, file.slots());
  if (n <= 0) return std::nullopt;
  // One forward pass keeps the last match: the highest record number is the current lactation.
  std::optional<LactationRecord> found;
  std::int32_t foundAt = 0;
  static const Column<LactationRecord> key("ShownNationalNo");
  file.slots().scan(1, n, [&](std::int32_t slot, Slot bytes) {
    const std::string_view stored = key.raw(bytes);
    // Deleted lactations are passed over, so once a calving is rolled back and saved, the animal's
    // preceding lactation becomes the current one again.
    if (stored.starts_with(DeletedMarker)) return;
    if (base::trim(stored) != wanted) return;
    // Later matches overwrite earlier ones: with matches in slots 4 and 9, 9 is kept.
    foundAt = slot;
  });
  if (foundAt == 0) return std::nullopt;
  found = file.read(foundAt);
  // The number comes from the slot, not from the stored field, because rewriteLactation uses RecNo
  // to choose where it writes.
  found->RecNo = static_cast<std::int16_t>(foundAt);
  return found;
}

// Returns the record number of the animal's state, or 0 when the number is blank or not found. The
// state file has its records counted by the animals' counter.
std::int32_t stateRecordOf(std::string_view shownNationalNo) {
  const std::string wanted = base::trim(shownNationalNo);
  if (wanted.empty()) return 0;
  const SlotFile file(EtatFile, EtatRecord::SlotLength);
  const std::int32_t n = countedRecords(AnimalsCounterFile, file);
  if (n <= 0) return 0;
  static const Column<EtatRecord> key("ShownNationalNo");
  std::int32_t found = 0;
  file.scan(1, n, [&](std::int32_t slot, Slot bytes) {
    // Unlike currentLactation, the first match wins; the test on `found` keeps later ones from
    // replacing it.
    if (found == 0 && base::trim(key.raw(bytes)) == wanted) found = slot;
  });
  return found;
}

// Updates the state and returns a new lactation that has no record number yet; appendLactation
// gives it its place in the file. Both take the same rank and date, which rollBackCalving later
// relies on to recognise the calving.
LactationRecord openLactation(EtatRecord& state, std::int16_t rank, const std::string& eventDate,
                              int lactationDays) {
  state.LactationState = LactationState::Lactating;
  state.LactationRank = rank;
  state.LactationDate = eventDate;
  LactationRecord l;
  l.ShownNationalNo = state.ShownNationalNo;
  l.LactationNo = rank;
  l.CalvingDate = eventDate;
  // A date that does not parse leaves the planned date unset, but the lactation still opens. With
  // 305 days, 05/03/2024 gives 04/01/2025.
  if (auto d = base::parseDate(base::trim(eventDate)))
    l.PlannedDryOffDate = base::formatDate(base::addDays(*d, lactationDays));
  return l;
}

AppendResult appendLactation(Commit& commit, LactationRecord& r) {
  return appendCounted(commit, LactationFile, LactationCounter, r);
}

// Needs a record that already has its number, such as one from currentLactation, since RecNo
// selects the slot overwritten.
WriteResult rewriteLactation(Commit& commit, const LactationRecord& r) {
  RecordFile<LactationRecord> file(LactationFile);
  return file.write(commit, r.RecNo, r);
}

// Returns false, with nothing changed, when the state is below Lactating. `current` may be null:
// the state is then dried off alone and the result is still true.
bool dryOff(EtatRecord& state, LactationRecord* current, const std::string& date) {
  if (state.LactationState < LactationState::Lactating) return false;
  state.LactationState = LactationState::DriedOff;
  state.LactationDate.clear();
  if (current) current->EndDate = date;
  return true;
}

// EndDate follows the latest control while milking goes on; dryOff later replaces it with the
// drying-off date.
void recordMilkControl(LactationRecord& l, std::int16_t controlNo, const std::string& date,
                       const std::string& cumulated) {
  l.LastControlNo = controlNo;
  l.LastControlDate = date;
  l.EndDate = date;
  l.CumulatedQuantity = cumulated;
}

// Resets what recordMilkControl sets, with the total as the text "0" rather than a blank. The
// calving and planned dry-off dates stay.
void clearMilkControls(LactationRecord& l) {
  l.LastControlNo = 0;
  l.LastControlDate.clear();
  l.EndDate.clear();
  l.CumulatedQuantity = "0";
}

// Acts only if the animal is lactating and its current lactation began on this event's date, so
// removing an older calving leaves both records untouched.
RollBack rollBackCalving(EtatRecord& state, LactationRecord* current, const std::string& eventDate) {
  if (state.LactationState != LactationState::Lactating) return {};
  if (!current || !sameDate(current->CalvingDate, eventDate)) return {};
  state.LactationState = LactationState::NotLactating;
  // Gives back the rank the calving had taken, for instance 3 becomes 2.
  state.LactationRank = static_cast<std::int16_t>(state.LactationRank - 1);
  state.LactationDate.clear();
  // The lactation is marked deleted in memory and keeps its RecNo, so rewriteLactation can save
  // the mark in the same slot.
  current->ShownNationalNo = deletedNationalNo();
  return {true, true};
}

// Reverses dryOff only when the lactation's end date is the date of the event being removed; a
// null lactation or another date changes nothing.
RollBack undoDryingOff(EtatRecord& state, LactationRecord* current, const std::string& eventDate) {
  if (state.LactationState != LactationState::DriedOff) return {};
  if (!current || !sameDate(current->EndDate, eventDate)) return {};
  state.LactationState = LactationState::Lactating;
  // dryOff cleared this date, so it is restored from the calving date, the value openLactation had
  // given to both.
  state.LactationDate = current->CalvingDate;
  current->EndDate.clear();
  return {true, true};
}

}  // namespace store

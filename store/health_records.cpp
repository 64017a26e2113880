/*
 * Keeps the farm's medicines, interventions, prescription lines and building sanitation as records
 * of fixed width, each known by its slot number, counted from 1. The field tables give the
 * columns, RecordFile or SlotFile reaches the slots, and a separate counter file bounds how many
 * of them the list readers return. Each change is written through the Commit the caller passes in,
 * which no function here finishes. Deleting a single record overwrites its slot with a marked one
 * and leaves the counter alone, so the records after it keep their numbers; provisional lines can
 * also be dropped all together.
 */
#include "store/health_records.h"

#include "store/building_sanitation.h"

#include <algorithm>
#include <cerrno>

#include "store/column.h"
#include "store/records.h"
#include "store/slot_batch.h"
#include "store/slot_block.h"

namespace store {

// With neither box ticked the answer is Curative, the same as for curative alone, so the pair
// (false, false) is not kept as a state of its own.
TreatmentUse treatmentUse(bool preventive, bool curative) {
  if (!preventive) return TreatmentUse::Curative;
  return curative ? TreatmentUse::PreventiveAndCurative : TreatmentUse::Preventive;
}

// Any number but 0 and 2 sets the second box alone: a stored 1 gives {false, true}, and so does a
// 7 from a damaged record. At least one box is therefore set whatever the file holds.
UseBoxes useBoxes(std::int16_t stored) {
  if (stored == 0) return {true, false};
  if (stored == 2) return {true, true};
  return {false, true};
}

// Only 0 means ForDays; 1, 9 or -1 all read as EveryDays, so an unexpected number still gives a
// usable mode.
FrequencyMode frequencyMode(std::int16_t stored) {
  return stored == 0 ? FrequencyMode::ForDays : FrequencyMode::EveryDays;
}

// The table is a function-local static: built on the first call, then shared by reference until
// the program ends. Amounts, day counts and dates are text columns, so their content reaches the
// caller as typed, not as numbers.
const FieldTable<MedicineRecord>& MedicineRecord::fields() {
  using R = MedicineRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ProductName", 40, &R::ProductName)
                                         .text("ActiveSubstance", 40, &R::ActiveSubstance)
                                         .text("AdministrationMode", 40, &R::AdministrationMode)
                                         .text("Packaging", 40, &R::Packaging)
                                         .text("DoseQty", 10, &R::DoseQty)
                                         .text("DoseUnit", 10, &R::DoseUnit)
                                         .text("DosePer", 20, &R::DosePer)
                                         .text("TimesPerDay", 10, &R::TimesPerDay)
                                         .int16("FrequencyMode", &R::FrequencyMode)
                                         .text("FrequencyDays", 10, &R::FrequencyDays)
                                         .text("MilkWithdrawalDays", 10, &R::MilkWithdrawalDays)
                                         .text("MeatWithdrawalDays", 10, &R::MeatWithdrawalDays)
                                         .text("MilkingsDiscarded", 10, &R::MilkingsDiscarded)
                                         .int16("Use", &R::Use)
                                         .text("Indication", 40, &R::Indication)
                                         .text("Observations", 200, &R::Observations)
                                         .text("Supplier", 40, &R::Supplier)
                                         .text("Invoice", 20, &R::Invoice)
                                         .text("PurchaseDate", 10, &R::PurchaseDate)
                                         .text("UnitCost", 10, &R::UnitCost)
                                         .text("TotalQty", 10, &R::TotalQty)
                                         .text("ExpiryDate", 10, &R::ExpiryDate)
                                         .text("Reserved1", 40, &R::Reserved1)
                                         .text("Reserved2", 40, &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .done();
  return table;
}

// Lists the medicines not deleted, each with the number readMedicine and deleteMedicine take. That
// number comes from the position in the file, not from the stored RecNo field.
std::vector<MedicineEntry> listMedicines() {
  RecordFile<MedicineRecord> file(MedicinesFile);
  // A counter larger than the file (a damaged counter, a truncated file) reads only the records
  // the file really holds.
  const std::int32_t n = countedRecords(MedicineCountFile, file.slots());
  std::vector<MedicineEntry> out;
  if (n <= 0) return out;
  std::int32_t recNo = 0;
  for (auto& r : file.readAll(n)) {
    // Counted before the deleted ones are skipped, so numbers follow slots and not list positions:
    // with three records and the second deleted, the list holds numbers 1 and 3.
    ++recNo;
    if (isDeleted(r.ProductName)) continue;
    // The name is moved out of the record, which is why the deletion test has to come first.
    out.push_back({std::move(r.ProductName), recNo});
  }
  return out;
}

// Looks at neither the counter nor the deletion mark: a caller with a number that did not come
// from listMedicines has to test the name itself.
MedicineRecord readMedicine(std::int32_t recNo) {
  return RecordFile<MedicineRecord>(MedicinesFile).read(recNo);
}

// MaxMedicineNo is handed on as the highest number allowed, the same bound deleteMedicine checks.
// Only the write result of the append is passed back.
WriteResult appendMedicine(Commit& commit, MedicineRecord& r) {
  return appendCounted(commit, MedicinesFile, MedicineCountFile, r, MaxMedicineNo).written;
}

// The slot is chosen by the record's own RecNo, so the caller must leave in it the number of the
// slot to replace. A record never numbered (0) is refused before anything is written.
WriteResult rewriteMedicine(Commit& commit, const MedicineRecord& r) {
  if (r.RecNo < 1) return WriteResult::failure(MedicinesFile, EINVAL);
  return RecordFile<MedicineRecord>(MedicinesFile).write(commit, r.RecNo, r);
}

// The record is taken by value: the caller's copy keeps its name, while the one written keeps
// every field except RecNo and ProductName, where listMedicines looks for the mark.
WriteResult deleteMedicine(Commit& commit, std::int32_t recNo, MedicineRecord r) {
  if (recNo < 1 || recNo > MaxMedicineNo) return WriteResult::failure(MedicinesFile, EINVAL);
  // The range test above comes before this narrowing to 16 bits, so the number is checked at its
  // full width.
  r.RecNo = static_cast<std::int16_t>(recNo);
  r.ProductName = DeletedMarker;
  return RecordFile<MedicineRecord>(MedicinesFile).write(commit, recNo, r);
}

// AnimalKey and WorkNo are 16-bit columns, while the cost and the withdrawal days are text of 10,
// as in the medicine table.
const FieldTable<MedicRecord>& MedicRecord::fields() {
  using R = MedicRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .int16("AnimalKey", &R::AnimalKey)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 40, &R::Name)
                                         .text("Lot", 40, &R::Lot)
                                         .text("InterventionDate", 10, &R::InterventionDate)
                                         .int16("InterventionKind", &R::InterventionKind)
                                         .text("Practitioner", 40, &R::Practitioner)
                                         .text("Affection", 40, &R::Affection)
                                         .text("PrescriptionNo", 20, &R::PrescriptionNo)
                                         .text("Cost", 10, &R::Cost)
                                         .text("Analyses", 200, &R::Analyses)
                                         .text("Observation", 200, &R::Observation)
                                         .text("TreatmentStart", 10, &R::TreatmentStart)
                                         .text("TreatmentEnd", 10, &R::TreatmentEnd)
                                         .text("Recall", 10, &R::Recall)
                                         .text("MilkWithdrawalDays", 10, &R::MilkWithdrawalDays)
                                         .text("MeatWithdrawalDays", 10, &R::MeatWithdrawalDays)
                                         .text("MilkingsDiscarded", 10, &R::MilkingsDiscarded)
                                         .text("Reserved1", 40, &R::Reserved1)
                                         .text("Reserved2", 40, &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .done();
  return table;
}

// From ProductName to ExpiryDate the columns repeat those of MedicineRecord, with the same names
// and widths, so a medicine's values fit a line without being cut. The names RecNo and
// PrescriptionNo are also looked up as strings by the deletion code below; renaming one here means
// renaming it there.
const FieldTable<OrdoMedicRecord>& OrdoMedicRecord::fields() {
  using R = OrdoMedicRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("PrescriptionNo", 20, &R::PrescriptionNo)
                                         .text("ProductName", 40, &R::ProductName)
                                         .text("ActiveSubstance", 40, &R::ActiveSubstance)
                                         .text("AdministrationMode", 40, &R::AdministrationMode)
                                         .text("Packaging", 40, &R::Packaging)
                                         .text("DoseQty", 10, &R::DoseQty)
                                         .text("DoseUnit", 10, &R::DoseUnit)
                                         .text("DosePer", 20, &R::DosePer)
                                         .text("TimesPerDay", 10, &R::TimesPerDay)
                                         .int16("FrequencyMode", &R::FrequencyMode)
                                         .text("FrequencyDays", 10, &R::FrequencyDays)
                                         .text("MilkWithdrawalDays", 10, &R::MilkWithdrawalDays)
                                         .text("MeatWithdrawalDays", 10, &R::MeatWithdrawalDays)
                                         .text("MilkingsDiscarded", 10, &R::MilkingsDiscarded)
                                         .int16("Use", &R::Use)
                                         .text("Indication", 40, &R::Indication)
                                         .text("Observations", 200, &R::Observations)
                                         .text("Supplier", 40, &R::Supplier)
                                         .text("Invoice", 20, &R::Invoice)
                                         .text("PurchaseDate", 10, &R::PurchaseDate)
                                         .text("UnitCost", 10, &R::UnitCost)
                                         .text("TotalQty", 10, &R::TotalQty)
                                         .text("ExpiryDate", 10, &R::ExpiryDate)
                                         .text("TreatmentStart", 10, &R::TreatmentStart)
                                         .text("TreatmentEnd", 10, &R::TreatmentEnd)
                                         .text("RecallDate", 10, &R::RecallDate)
                                         .text("Reserved1", 40, &R::Reserved1)
                                         .text("Reserved2", 40, &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .done();
  return table;
}

// There is no record number among the columns: an entry is known by its slot alone. Building must
// stay first and 40 wide, because deleteBuildingSanitation overwrites those bytes by position.
const FieldTable<BatimentsRecord>& BatimentsRecord::fields() {
  using R = BatimentsRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .text("Building", 40, &R::Building)
                                         .text("Intervention", 40, &R::Intervention)
                                         .text("Date", 10, &R::Date)
                                         .text("Cost", 10, &R::Cost)
                                         .text("Observation", 200, &R::Observation)
                                         .int16("Reserved1", &R::Reserved1)
                                         .text("Reserved2", 10, &R::Reserved2)
                                         .text("Reserved3", 40, &R::Reserved3)
                                         .done();
  return table;
}

namespace {

// Records 1..counter of a counted file, never beyond what the file holds (a damaged counter or a
// truncated file reads only the records really there).
template <class R>
std::vector<R> readCounted(const char* records, const char* counter) {
  RecordFile<R> file(records);
  // The smaller bound wins: a counter of 12 over a file of 9 slots reads 9 records.
  const std::int32_t n = countedRecords(counter, file.slots());
  // Deleted records are left in, so element i of the result is record i + 1 and the caller does
  // the skipping.
  return file.readAll(n);
}

}  // namespace

std::vector<MedicRecord> readInterventions() {
  return readCounted<MedicRecord>(InterventionsFile, InterventionCountFile);
}

MedicRecord readIntervention(std::int32_t recNo) {
  return RecordFile<MedicRecord>(InterventionsFile).read(recNo);
}

// Deleted lines come back too, recognised by the mark in PrescriptionNo.
std::vector<OrdoMedicRecord> readPrescriptionLines() {
  return readCounted<OrdoMedicRecord>(PrescriptionLinesFile, PrescriptionLineCountFile);
}

OrdoMedicRecord readPrescriptionLine(std::int32_t recNo) {
  return RecordFile<OrdoMedicRecord>(PrescriptionLinesFile).read(recNo);
}

std::vector<OrdoMedicRecord> readProvisionalLines() {
  return readCounted<OrdoMedicRecord>(ProvisionalLinesFile, ProvisionalLineCountFile);
}

// Adds a line to the provisional file and gives its slot number through recNo, which may be null
// and is set only once both writes have succeeded. The line is a copy, so the clearing below does
// not reach the caller's.
WriteResult appendProvisionalLine(Commit& commit, OrdoMedicRecord line, std::int32_t* recNo) {
  RecordFile<OrdoMedicRecord> file(ProvisionalLinesFile);
  // A full file is reported here, before anything is journaled or written.
  if (WriteResult room = roomFor(ProvisionalLineCountFile, file.slots(), MaxPrescriptionLineNo); !room)
    return room;
  const std::int32_t next = nextRecordNo(ProvisionalLineCountFile, file.slots());
  // A provisional line carries neither its slot number nor a prescription number. PrescriptionNo
  // is also the column that holds the deletion mark, so clearing it keeps a copied line from
  // arriving already marked.
  line.RecNo = 0;
  line.PrescriptionNo.clear();
  line.Reserved1.clear();
  line.Reserved2.clear();
  line.Reserved3.clear();
  line.Reserved4.clear();
  commit.keepAhead({ProvisionalLineCountFile});  // journaled with the record's file, in one write
  if (WriteResult w = file.write(commit, next, line); !w) return w;
  // The counter follows the record: with next at 5, slot 5 is filled and then the counter becomes
  // 5. If the record's write fails, the counter is not raised over a slot that was never filled.
  if (WriteResult w = commit.writeCounter(ProvisionalLineCountFile, next); !w) return w;
  if (recNo) *recNo = next;
  return {};
}

namespace {

// The bytes of a deleted line.
SlotBytes deletedLine() { return deletedSlot<OrdoMedicRecord>("PrescriptionNo"); }

}  // namespace

// Works on any file laid out in OrdoMedicRecord slots, which the caller must make sure of. The
// whole slot is replaced without being read, so nothing of the old line remains in it.
WriteResult markLineDeleted(Commit& commit, const char* file, std::int32_t recNo) {
  if (recNo < 1) return WriteResult::failure(file, EINVAL);
  return commit.write(SlotFile(file, OrdoMedicRecord::SlotLength), recNo, deletedLine());
}

// Marks the chosen line together with the lines that match it. A number outside 1..count succeeds
// with nothing written, unlike markLineDeleted, which answers EINVAL below 1.
WriteResult deleteLineAndCopies(Commit& commit, std::int32_t recNo) {
  const SlotFile file(PrescriptionLinesFile, OrdoMedicRecord::SlotLength);
  const std::int32_t count = countedRecords(PrescriptionLineCountFile, file);
  if (recNo < 1 || recNo > count) return {};
  // All the lines are read at once and compared in memory, before any mark is written, so the
  // chosen line still has its old bytes for the whole loop.
  const SlotBytes block = file.readBlock(1, count);
  const SlotBlock lines(block, OrdoMedicRecord::SlotLength);
  static const Column<OrdoMedicRecord> number("RecNo"), key("PrescriptionNo");
  const Slot chosen = lines.slot(recNo);
  std::vector<std::pair<std::int32_t, SlotBytes>> marks;
  for (std::int32_t n = 1; n <= count; ++n) {
    const Slot line = lines.slot(n);
    // The loop passes over the chosen line as well, which is how it gets marked itself. Lines
    // already deleted are left as they are.
    if (!key.marksDeleted(line) && number.sameElsewhere(line, chosen)) marks.emplace_back(n, deletedLine());
  }
  // The marks go out in a single call: if slots 2 and 5 passed the test, both are handed over
  // together.
  return commit.writeSlots(file, marks);
}

// Forgets all the provisional lines by setting their counter to 0 and removing their file. Calling
// it again after it has succeeded writes nothing.
WriteResult discardProvisionalLines(Commit& commit) {
  // Forgotten already (the counter written at 0, no file of lines): nothing to write.
  if (readFile(ProvisionalLineCountFile) == "0\r\n" && !fileExists(ProvisionalLinesFile)) return {};
  // Asked once, so that the list of files to keep and the removal below agree on whether there is
  // a file of lines.
  const bool lines = fileExists(ProvisionalLinesFile);
  // The counter and the lines kept in one journal write.
  commit.keepAhead(lines ? std::vector<std::string>{ProvisionalLineCountFile, ProvisionalLinesFile}
                         : std::vector<std::string>{ProvisionalLineCountFile});
  // The counter goes to 0 before the file is removed: should the removal fail, the lines still in
  // the file are no longer counted.
  if (WriteResult w = commit.writeCounter(ProvisionalLineCountFile, 0); !w) return w;
  if (!lines) return {};
  return commit.removeFile(ProvisionalLinesFile);
}

std::vector<BatimentsRecord> readBuildingSanitation() {
  return readCounted<BatimentsRecord>(BuildingSanitationFile, BuildingSanitationCountFile);
}

// Same order as appendProvisionalLine, record first and counter second, but the entry is written
// as given, having no number of its own to fill in.
WriteResult appendBuildingSanitation(Commit& commit, const BatimentsRecord& r, std::int32_t* recNo) {
  RecordFile<BatimentsRecord> file(BuildingSanitationFile);
  const std::int32_t next = nextRecordNo(BuildingSanitationCountFile, file.slots());
  // A number below 1 means no slot can be given; it is answered as a file too large, before
  // anything is written.
  if (next < 1) return WriteResult::failure(BuildingSanitationFile, EFBIG);
  commit.keepAhead({BuildingSanitationCountFile});  // journaled with the record's file, in one write
  if (WriteResult w = file.write(commit, next, r); !w) return w;
  if (WriteResult w = commit.writeCounter(BuildingSanitationCountFile, next); !w) return w;
  if (recNo) *recNo = next;
  return {};
}

// Leaves a slot with the mark in Building and zero bytes in every other column, so nothing of the
// old entry stays.
WriteResult deleteBuildingSanitation(Commit& commit, std::int32_t recNo) {
  if (recNo < 1) return WriteResult::failure(BuildingSanitationFile, EINVAL);
  std::string bytes(BatimentsRecord::Length, '\0');
  // The 40 bytes replaced are the Building column. The 37 spaces go with a marker of three
  // characters, 3 + 37 = 40; a marker of another length would change the record's length and shift
  // the columns after it.
  bytes.replace(0, 40, std::string(DeletedMarker) + std::string(37, ' '));
  return commit.write(SlotFile(BuildingSanitationFile, BatimentsRecord::SlotLength), recNo, bytes);
}

}  // namespace store

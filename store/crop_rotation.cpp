/*
 * Stores crop periods as numbered fixed-length records, with a counter file beside them that
 * bounds the reads of the whole history. Full reads and the search for a parcel's latest period
 * take their last record number from periodsOnFile, while a read by number goes straight to its
 * slot. Writes go through the caller's Commit and blank the reserved fields first, so stale values
 * in them never reach the file.
 */
#include "store/crop_rotation.h"

#include <algorithm>
#include <bit>
#include <cerrno>

#include "base/convert.h"
#include "store/column.h"

namespace store {

const FieldTable<CropRotationRecord>& CropRotationRecord::fields() {
  using R = CropRotationRecord;
  // The widths must add up to Length: four 16-bit fields take 8 bytes and the eight texts 360,
  // which makes 368.
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .int16("ParcelRecNo", &R::ParcelRecNo)
                                         .int16("BlockNo", &R::BlockNo)
                                         .text("ParcelName", 40, &R::ParcelName)
                                         .text("Area", 10, &R::Area)
                                         .text("Crop", 40, &R::Crop)
                                         .text("Since", 10, &R::Since)
                                         .text("Until", 10, &R::Until)
                                         .text("Note", 200, &R::Note)
                                         .int16("Reserved1", &R::Reserved1)
                                         .text("Reserved2", 10, &R::Reserved2)
                                         .text("Reserved3", 40, &R::Reserved3)
                                         .done();
  return table;
}

namespace {

void clearReserved(CropRotationRecord& r) {
  r.Reserved1 = 0;
  r.Reserved2.clear();
  r.Reserved3.clear();
}

std::int32_t periodsOnFile(const RecordFile<CropRotationRecord>& file) {
  return countedRecords(CropRotationCountFile, file.slots());
}

}  // namespace

std::vector<CropRotationRecord> readCropPeriods() {
  RecordFile<CropRotationRecord> file(CropRotationFile);
  return file.readAll(periodsOnFile(file));
}

CropRotationRecord readCropPeriod(std::int32_t recNo) {
  return RecordFile<CropRotationRecord>(CropRotationFile).read(recNo);
}

std::optional<CropRotationRecord> latestCropPeriod(std::int32_t parcelRecNo, std::int32_t before) {
  RecordFile<CropRotationRecord> file(CropRotationFile);
  std::int32_t last = periodsOnFile(file);
  // The bound is exclusive: with 9 periods on file and `before` 5, records 1 to 4 are searched. A
  // negative value sets no bound, as 0 does.
  if (before > 0) last = std::min(last, before - 1);
  std::optional<CropRotationRecord> found;
  // Nothing to scan when no period is counted or when `before` is 1.
  if (last <= 0) return found;
  // One pass forward; the last match is the latest period.
  const std::int32_t wanted = parcelRecNo;
  // A scan decodes only the periods of the parcel it looks for.
  static const Column<CropRotationRecord> parcelField("ParcelRecNo");
  file.slots().scan(1, last, [&](std::int32_t, Slot slot) {
    if (parcelField.int16(slot) == wanted) found = decode<CropRotationRecord>(slot);
  });
  return found;
}

// Decided by failure to parse, so an unreadable date counts as running just as NoCropDate does.
bool cropPeriodRuns(const CropRotationRecord& r) { return !base::parseDate(base::trim(r.Until)).has_value(); }

// Works on the caller's record itself, whose reserved fields are therefore blanked too.
AppendResult appendCropPeriod(Commit& commit, CropRotationRecord& r) {
  clearReserved(r);
  return appendCounted(commit, CropRotationFile, CropRotationCountFile, r, MaxCropPeriodNo);
}

// Takes a copy, so the caller's reserved fields stay as they were.
WriteResult rewriteCropPeriod(Commit& commit, CropRotationRecord r) {
  // Slots are numbered from 1, so a record never given a number (RecNo 0) is refused before
  // anything is handed to the commit.
  if (r.RecNo < 1) return WriteResult::failure(CropRotationFile, EINVAL);
  clearReserved(r);
  return RecordFile<CropRotationRecord>(CropRotationFile).write(commit, r.RecNo, r);
}

}  // namespace store

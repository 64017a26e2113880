/*
 * Sets out the byte layout of milk controls and aptitude assessments, and appends a set of
 * assessments as one group of writes. Each layout is a table that ties a field's name and width to
 * a struct member. RecordFile takes the record type as its parameter, so the append below handles
 * assessments as structs while the table carries their stored form. The append only adds writes to
 * the caller's Commit, which the caller still has to finish.
 */
#include "store/milk_records.h"

#include "store/commit.h"
#include "store/records.h"

namespace store {

// The order and widths are the stored format, so swapping two lines or changing a width would
// misread existing files. At two bytes per int16, the 13 numbers take 26 bytes and the texts 690,
// which gives the 716 of Length. Reserved fields must stay in the table because they hold their
// place in that sum.
const FieldTable<MilkControlRecord>& MilkControlRecord::fields() {
  using R = MilkControlRecord;
  // Being a function static, the table is built on the first call and shared by later ones, so the
  // returned reference stays valid for the rest of the run.
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 20, &R::Name)
                                         .text("Age", 10, &R::Age)
                                         .text("Lot", 40, &R::Lot)
                                         .int16("AnimalsInControl", &R::AnimalsInControl)
                                         .text("CalvingDate", 10, &R::CalvingDate)
                                         .int16("LactationNo", &R::LactationNo)
                                         .text("PeriodStart", 10, &R::PeriodStart)
                                         .text("ControlDate", 10, &R::ControlDate)
                                         .int16("PeriodDays", &R::PeriodDays)
                                         .int16("ControlNo", &R::ControlNo)
                                         .text("Reference", 10, &R::Reference)
                                         .text("Controller", 40, &R::Controller)
                                         .int16("CowsControlled", &R::CowsControlled)
                                         .int16("CowsLactating", &R::CowsLactating)
                                         .int16("CowsExcluded", &R::CowsExcluded)
                                         .int16("DaysExcluded", &R::DaysExcluded)
                                         .int16("CowsDry", &R::CowsDry)
                                         .text("Quantity", 10, &R::Quantity)
                                         .text("CumulatedQuantity", 10, &R::CumulatedQuantity)
                                         .text("DailyYield", 10, &R::DailyYield)
                                         .text("FatRate", 10, &R::FatRate)
                                         .text("ProteinRate", 10, &R::ProteinRate)
                                         .text("Germs", 10, &R::Germs)
                                         .text("CellCount", 10, &R::CellCount)
                                         .text("Spores", 10, &R::Spores)
                                         .text("Lipolysis", 10, &R::Lipolysis)
                                         .text("Inhibitors", 10, &R::Inhibitors)
                                         .text("MastitisDate", 10, &R::MastitisDate)
                                         .text("Reserved1", 10, &R::Reserved1)
                                         .text("Observation", 300, &R::Observation)
                                         .int16("Reserved2", &R::Reserved2)
                                         .int16("Reserved3", &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .text("Reserved5", 10, &R::Reserved5)
                                         .text("Reserved6", 40, &R::Reserved6)
                                         .text("Reserved7", 40, &R::Reserved7)
                                         .done();
  return table;
}

bool MilkControlRecord::deleted() const { return isDeleted(ShownNationalNo); }

// The same rules hold here: five int16 fields take 10 bytes and the texts 370, which makes the 380
// of Length.
const FieldTable<PerformanceRecord>& PerformanceRecord::fields() {
  using R = PerformanceRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("Kind", &R::Kind)
                                         .text("Date", 10, &R::Date)
                                         .text("Aptitude", 40, &R::Aptitude)
                                         .int16("Level", &R::Level)
                                         .text("Observation", 200, &R::Observation)
                                         .int16("Reserved1", &R::Reserved1)
                                         .int16("Reserved2", &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .text("Reserved5", 40, &R::Reserved5)
                                         .text("Reserved6", 40, &R::Reserved6)
                                         .done();
  return table;
}

// Checks the room, takes the first number, writes the records, then moves the counter. On a
// refused or failed step it returns at once with that step's result in `written`, and writes
// already added to `commit` are not withdrawn here.
AppendResult appendPerformances(Commit& commit, std::vector<PerformanceRecord>& set) {
  AppendResult out;
  // An empty set leaves the commit, the file and the counter untouched; further down, `first + n -
  // 1` would otherwise name the record before the first new one.
  if (set.empty()) return out;
  RecordFile<PerformanceRecord> file(PerformanceFile);
  const auto n = static_cast<std::int32_t>(set.size());
  // Room is checked for all n records together, before the first is added, so a set is never cut
  // at the limit.
  if (!(out.written = roomFor(PerformanceCounter, file.slots(), MaxPerformanceNo, n))) return out;
  const std::int32_t first = nextRecordNo(PerformanceCounter, file.slots());
  // The file's length and its counter go to the journal in one write.
  commit.keepAhead(file.slots(), {});
  commit.keepAhead({PerformanceCounter});
  for (std::int32_t k = 0; k < n; ++k) {
    auto& r = set[static_cast<std::size_t>(k)];
    // The narrowing cast relies on the room check above, which keeps the numbers within 16 bits.
    // The caller's record is changed before its write, so it keeps this number even when the write
    // fails.
    r.RecNo = static_cast<std::int16_t>(first + k);
    if (!(out.written = file.write(commit, first + k, r))) return out;
  }
  // The counter takes the last number used: with first = 41 and n = 3, the records are 41, 42 and
  // 43 and the counter becomes 43.
  if (!(out.written = commit.writeCounter(PerformanceCounter, first + n - 1))) return out;
  out.recNo = first + n - 1;
  return out;
}

}  // namespace store

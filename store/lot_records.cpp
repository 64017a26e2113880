/*
 * Lists and marks the stays of lots, and keeps a log from which the last move, correction or
 * change of lot can be read back. A lot's CurStayNo decides which stays count: listedStays leaves
 * out those numbered past it, while retireUnclaimedStays marks a range given by its caller, within
 * the caller's commit. writeLotSaveLog and readLotSaveLog mirror each other in header words,
 * record order and fixed lengths, so a change to one must be made in the other.
 */
#include "store/lot_records.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "base/convert.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"

namespace store {

const FieldTable<LotRecord>& LotRecord::fields() {
  static const FieldTable<LotRecord> table = TableBuilder<LotRecord>()
                                                 .int16("RecNo", &LotRecord::RecNo)
                                                 .int16("CurStayNo", &LotRecord::CurStayNo)
                                                 .int16("LotNo", &LotRecord::LotNo)
                                                 .text("Name", 40, &LotRecord::Name)
                                                 .text("Location1", 40, &LotRecord::Location1)
                                                 .text("Location2", 40, &LotRecord::Location2)
                                                 .text("Since", 10, &LotRecord::Since)
                                                 .text("Until", 10, &LotRecord::Until)
                                                 .text("Note", 200, &LotRecord::Note)
                                                 .int16("Reserved1", &LotRecord::Reserved1)
                                                 .text("Reserved2", 10, &LotRecord::Reserved2)
                                                 .text("Reserved3", 40, &LotRecord::Reserved3)
                                                 .done();
  return table;
}

std::string LotLabel(std::int32_t lotNo, std::string_view name) {
  return base::format(lotNo, "0000") + " " + base::trim(name);
}

// Reads back the number LotLabel puts first: "0012 Vaches" gives 12, and a label with no leading
// digits gives 0.
std::int32_t lotNoOfLabel(std::string_view label) {
  // Only the digits before the first blank: a lot named "12 x" is never read into its number.
  std::size_t at = 0;
  while (at < label.size() && label[at] == ' ') ++at;
  std::int64_t v = 0;
  // Capped at each digit, so a long run of digits stays at INT32_MAX; the 64-bit v has room for
  // the multiplication before the cap.
  for (; at < label.size() && label[at] >= '0' && label[at] <= '9'; ++at)
    v = std::min<std::int64_t>(v * 10 + (label[at] - '0'), INT32_MAX);
  return static_cast<std::int32_t>(v);
}

// With a CurStayNo of 12, stay 15 is unclaimed and stay 9 is not; a lot whose CurStayNo is below 1
// makes no stay unclaimed. LotNo is not compared here: the caller must pair a stay with its own
// lot.
bool isUnclaimedStay(const LotRecord& stay, const LotRecord& lot) {
  return lot.CurStayNo >= 1 && stay.RecNo > lot.CurStayNo;
}

namespace {

// The stays retireUnclaimedStays marks, with their mark.
std::vector<std::pair<std::int32_t, std::string>> unclaimedMarked(const SlotFile& stays, std::int32_t lotNo,
                                                                  std::int32_t after, std::int32_t before) {
  // Both bounds are exclusive: after 10 and before 15 cover stays 11 to 14, cut to the slots the
  // file has.
  const std::int32_t first = std::max(after + 1, 1);
  const std::int32_t last = std::min(before - 1, stays.slotCount());
  std::vector<std::pair<std::int32_t, std::string>> marked;
  if (last < first) return marked;
  LotRecord stay;
  stays.scan(first, last - first + 1, [&](std::int32_t n, Slot bytes) {
    decodeInto(stay, bytes);
    // A stay already marked is passed over, so its name never takes the marker twice and a second
    // run leaves it as it is.
    if (stay.LotNo != lotNo || isDeleted(stay.Name)) return;
    stay.Name = DeletedMarker + base::trim(stay.Name);
    marked.emplace_back(n, encode(stay));
  });
  return marked;
}

}  // namespace

WriteResult retireUnclaimedStays(Commit& commit, std::int32_t lotNo, std::int32_t after,
                                 std::int32_t before) {
  const SlotFile stays(LotStaysFile, LotRecord::SlotLength);
  return commit.writeSlots(stays, unclaimedMarked(stays, lotNo, after, before));
}

std::vector<std::int16_t> currentStays() {
  RecordFile<LotRecord> lots(LotsFile);
  const std::int32_t count = std::min(lots.slotCount(), MaxLotNo);
  // One element more than the lots, so that lot n sits at index n; index 0 stays 0.
  std::vector<std::int16_t> current(static_cast<std::size_t>(count) + 1, 0);
  if (count < 1) return current;
  LotRecord lot;
  lots.slots().scan(1, count, [&](std::int32_t n, Slot bytes) {
    decodeInto(lot, bytes);
    current[static_cast<std::size_t>(n)] = lot.CurStayNo;
  });
  return current;
}

std::vector<LotRecord> listedStays() {
  RecordFile<LotRecord> file(LotStaysFile);
  const std::int32_t count = countedRecords(LotStayCountFile, file.slots());
  std::vector<LotRecord> out;
  if (count < 1) return out;
  const std::vector<std::int16_t> current = currentStays();
  out.reserve(static_cast<std::size_t>(count));
  LotRecord lot;
  file.slots().scan(1, count, [&](std::int32_t, Slot bytes) {
    LotRecord stay = decode<LotRecord>(bytes);
    if (isDeleted(stay.Name)) return;
    lot.CurStayNo = stay.LotNo >= 1 && static_cast<std::size_t>(stay.LotNo) < current.size()
                        ? current[static_cast<std::size_t>(stay.LotNo)]
                        : std::int16_t{0};
    if (isUnclaimedStay(stay, lot)) return;
    out.push_back(std::move(stay));
  });
  return out;
}

// The log of a move or a correction: one line "TELMARO-MVTLOTS kind lotNo stayNo closedNo
// noteLength" CR LF, the five records in the order of LotSaveLog, and the animals' observation
// (UTF-8) to the end of the file. The log of a change of lot: one line "TELMARO-MVTLOTS E animalNo
// entryNo" CR LF, the animal's slot before and after, and its entry of the lot history.
namespace {
constexpr const char* kLogTag = "TELMARO-MVTLOTS";
}

WriteResult writeLotSaveLog(const LotSaveLog& log) {
  std::string bytes = std::string(kLogTag) + " " + static_cast<char>(log.kind) + " ";
  if (log.kind == LotSaveLog::Kind::Change) {
    bytes += std::to_string(log.animalNo) + " " + std::to_string(log.entryNo) + "\r\n";
    for (const SlotBytes* slot : {&log.animalBefore, &log.animalAfter}) {
      std::string whole(slot->view());
      // Each slot is brought to exactly SlotLength, padded with zeros if shorter, because the
      // reader finds the second slot and the entry by offset and checks the total size.
      whole.resize(AnimalRecord::SlotLength, '\0');
      bytes += whole;
    }
    bytes += encode(log.entry);
    return replaceFile(LotSaveLogFile, bytes);
  }
  // The note's length is counted in bytes, not characters: an "é" in UTF-8 counts for two.
  bytes += std::to_string(log.lotNo) + " " + std::to_string(log.stayNo) + " " + std::to_string(log.closedNo) +
           " " + std::to_string(log.animalNote.size()) + "\r\n";
  for (const LotRecord* r : {&log.stayBefore, &log.stay, &log.closed, &log.lotBefore, &log.lot})
    bytes += encode(*r);
  bytes += log.animalNote;
  return replaceFile(LotSaveLogFile, bytes);
}

std::optional<LotSaveLog> readLotSaveLog() {
  const std::optional<std::string> bytes = readFile(LotSaveLogFile);
  if (!bytes) return std::nullopt;
  const std::size_t end = bytes->find("\r\n");
  // A file whose first line does not end within its first 100 bytes is not taken for a log.
  if (end == std::string::npos || end > 100) return std::nullopt;
  std::istringstream head(bytes->substr(0, end));
  std::string tag;
  char kind = 0;
  LotSaveLog log;
  if (!(head >> tag >> kind) || tag != kLogTag) return std::nullopt;
  std::size_t at = end + 2;
  if (kind == static_cast<char>(LotSaveLog::Kind::Change)) {
    log.kind = LotSaveLog::Kind::Change;
    std::string rest;
    // The second read has to fail: one word more after the two numbers and the log is refused.
    if (!(head >> log.animalNo >> log.entryNo) || (head >> rest)) return std::nullopt;
    if (log.animalNo < 1 || log.animalNo > MaxRecNo16 || log.entryNo < 1 || log.entryNo > MaxRecNo16)
      return std::nullopt;
    // The size must match to the byte, so a log cut short or with bytes added is refused before
    // anything is decoded.
    if (bytes->size() != at + 2 * AnimalRecord::SlotLength + AnimalLotRecord::Length) return std::nullopt;
    log.animalBefore = SlotBytes(bytes->substr(at, AnimalRecord::SlotLength));
    log.animalAfter = SlotBytes(bytes->substr(at + AnimalRecord::SlotLength, AnimalRecord::SlotLength));
    decodeInto(log.entry,
               std::string_view(*bytes).substr(at + 2 * AnimalRecord::SlotLength, AnimalLotRecord::Length));
    return log;
  }
  std::size_t noteLength = 0;
  if (!(head >> log.lotNo >> log.stayNo >> log.closedNo >> noteLength)) return std::nullopt;
  if (kind != static_cast<char>(LotSaveLog::Kind::Move) &&
      kind != static_cast<char>(LotSaveLog::Kind::Correction))
    return std::nullopt;
  log.kind = static_cast<LotSaveLog::Kind>(kind);
  // One ceiling, MaxLotNo, serves lot and stay numbers alike; closedNo is the only one that may be
  // 0.
  const auto inRange = [](std::int32_t n, std::int32_t first) { return n >= first && n <= MaxLotNo; };
  if (!inRange(log.lotNo, 1) || !inRange(log.stayNo, 1) || !inRange(log.closedNo, 0)) return std::nullopt;
  // Checked before the records are cut out, so the substr calls below stay within the bytes and
  // the note has the length its header gave.
  if (bytes->size() != at + 5 * LotRecord::Length + noteLength) return std::nullopt;
  for (LotRecord* r : {&log.stayBefore, &log.stay, &log.closed, &log.lotBefore, &log.lot}) {
    decodeInto(*r, std::string_view(*bytes).substr(at, LotRecord::Length));
    // After the fifth record, at stands on the first byte of the note.
    at += LotRecord::Length;
  }
  log.animalNote = bytes->substr(at);
  return log;
}

}  // namespace store

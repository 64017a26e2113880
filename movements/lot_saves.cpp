#include "movements/lot_saves.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/convert.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/records.h"
#include "store/commit.h"
#include "store/slot_batch.h"
#include "ui/save_failure.h"

namespace movements {

// ---- the saves of a lot's place ------------------------------------------------------------

namespace {

constexpr const char* kStoppedDetail = "Le déplacement interrompu sera achevé au prochain démarrage.";
constexpr const char* kStoppedChangeDetail =
    "Le changement de lot interrompu sera achevé au prochain démarrage.";

// The animals present in lot `log.lotNo` (not those that left the farm) take the place of the
// stay `log` writes: one pass over the animal file, only their location block changes, and only
// those whose block changes are written. A move gives
// them the whole block of its new stay; a correction gives them the stay's parcel and building,
// and its dates to those that hold the stay's former ones (an animal that joined the lot later
// keeps the day it joined). Made again over animals that already took the place, it changes
// none. Read only: the records as they are to be written, by animal number.
std::vector<std::pair<std::int32_t, store::SlotBytes>> animalsPlaced(const store::LotSaveLog& log) {
  using A = store::AnimalRecord;
  static const store::Column<A> lotField("Lot"), exitField("ExitMarker"), loc1("Location1"),
      loc2("Location2"), since("LotSince"), until("LotUntil"), note("LotNote");
  const bool move = log.kind == store::LotSaveLog::Kind::Move;
  const store::LotRecord& stay = log.stay;
  const std::string formerSince = base::trim(log.stayBefore.Since),
                    formerUntil = base::trim(log.stayBefore.Until);
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animals);
  std::vector<std::pair<std::int32_t, store::SlotBytes>> moved;
  std::string label, scratch;
  if (animalCount > 0) {
    animals.scan(1, animalCount, [&](std::int32_t n, store::Slot bytes) {
      lotField.textInto(bytes, label);
      if (store::lotNoOfLabel(label) != log.lotNo) return;
      if (!exitField.trimmed(bytes, scratch).empty()) return;
      store::SlotBytes r = store::slotCopy(bytes, A::Length);  // the record without the slot's padding
      const store::SlotBytes before = r;
      loc1.patch(r, stay.Location1);
      loc2.patch(r, stay.Location2);
      if (move || since.trimmed(bytes, scratch) == formerSince) since.patch(r, stay.Since);
      if (move || until.trimmed(bytes, scratch) == formerUntil) until.patch(r, stay.Until);
      if (move) note.patch(r, log.animalNote);
      if (r == before) return;
      moved.emplace_back(n, std::move(r));
    });
  }
  return moved;
}

// What a change of lot written from `log` leaves: entries a stopped save left beyond the counter
// marked deleted (no animal's history shows one), its entry of the lot history written and
// counted, then the animal in its new lot. Each write sets what it writes, so writing it again
// changes nothing.
store::WriteResult applyLotChange(const store::LotSaveLog& log, store::Commit& commit) {
  store::RecordFile<store::AnimalLotRecord> history(store::AnimalLotsFile);
  // The old bytes of what the change writes go to the journal in one write.
  commit.keepAhead(history.slots(), {log.entryNo});
  commit.keepAhead(store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength), {log.animalNo});
  commit.keepAhead({store::AnimalLotsCounterFile});
  if (auto w = store::retireUncounted(commit, history, store::AnimalLotsCounterFile, "ShownNationalNo"); !w)
    return w;
  if (auto w = history.write(commit, log.entryNo, log.entry); !w) return w;
  if (store::readCounter(store::AnimalLotsCounterFile) < log.entryNo)
    if (auto w = commit.writeCounter(store::AnimalLotsCounterFile, log.entryNo); !w) return w;
  return commit.write(store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength), log.animalNo,
                      log.animalAfter);
}

// What a save written from `log` leaves: each write sets what it writes, so writing it again over
// a save stopped half-way changes nothing more.
store::WriteResult applyLotSave(const store::LotSaveLog& log, store::Commit& commit) {
  if (log.kind == store::LotSaveLog::Kind::Change) return applyLotChange(log, commit);
  store::RecordFile<store::LotRecord> lots(store::LotsFile), stays(store::LotStaysFile);
  const bool move = log.kind == store::LotSaveLog::Kind::Move;
  const bool closes = move && log.closedNo >= 1 && log.closedNo < log.stayNo;
  // Everything the save changes is read first, and the old bytes of all of it go to the journal
  // in one write, before the first change.
  const std::vector<std::pair<std::int32_t, store::SlotBytes>> placed = animalsPlaced(log);
  std::vector<std::int32_t> placedNos;
  placedNos.reserve(placed.size());
  for (const auto& [n, bytes] : placed) placedNos.push_back(n);
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  commit.keepAhead(stays.slots(), closes ? std::vector<std::int32_t>{log.stayNo, log.closedNo}
                                         : std::vector<std::int32_t>{log.stayNo});
  commit.keepAhead(lots.slots(), {log.lotNo});
  commit.keepAhead(animals, placedNos);
  if (move) commit.keepAhead({store::LotStayCountFile});
  // Stays of this lot that a stopped save appended (counted or not) without the lot ever naming
  // them: marked deleted before the lot names a stay after them.
  if (move && log.closedNo >= 1)
    if (auto w = store::retireUnclaimedStays(commit, log.lotNo, log.closedNo, log.stayNo); !w) return w;
  if (auto w = stays.write(commit, log.stayNo, log.stay); !w) return w;
  if (move && store::readCounter(store::LotStayCountFile) < log.stayNo)
    if (auto w = commit.writeCounter(store::LotStayCountFile, log.stayNo); !w) return w;
  if (closes)
    if (auto w = stays.write(commit, log.closedNo, log.closed); !w) return w;
  if (!placed.empty())
    if (auto w = commit.writeSlots(animals, placed); !w) return w;
  return lots.write(commit, log.lotNo, log.lot);
}

bool holds(const store::RecordFile<store::LotRecord>& file, std::int32_t n, const store::LotRecord& r) {
  return store::encode(file.read(n)) == store::encode(r);
}

// The save of `log` was stopped after its first write and before its last: a move or a correction
// has its stay written and the lot as it was; a change of lot has its entry written and the animal
// as it was. Else it wrote nothing, was put back, or is whole.
bool stoppedHalfWay(const store::LotSaveLog& log) {
  if (log.kind == store::LotSaveLog::Kind::Change) {
    const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
    const store::SlotFile history(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength);
    return animals.read(log.animalNo) == log.animalBefore &&
           store::slotCopy(history.read(log.entryNo).slot(), store::AnimalLotRecord::Length) ==
               store::encode(log.entry);
  }
  return holds(store::RecordFile<store::LotRecord>(store::LotsFile), log.lotNo, log.lotBefore) &&
         holds(store::RecordFile<store::LotRecord>(store::LotStaysFile), log.stayNo, log.stay);
}

// The save of `log` as the start that took it back names it.
store::SaveWords lotSaveWords(const store::LotSaveLog& log) {
  using Kind = store::LotSaveLog::Kind;
  if (log.kind == Kind::Change) {
    const store::AnimalRecord a =
        store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(log.animalNo);
    const std::string lot = base::trim(log.entry.Lot);
    return store::SaveWords("le changement de lot de " +
                            store::animalInWords(log.entry.ShownNationalNo, a.Name) +
                            (lot.empty() ? "" : " vers le lot « " + lot + " »") + " le " + log.entry.Date);
  }
  const std::string lot = "du lot « " + base::trim(log.lot.Name) + " »";
  return store::SaveWords(log.kind == Kind::Move
                              ? "le déplacement " + lot + " le " + base::trim(log.stay.Since)
                              : "la correction du séjour " + lot + " du " + base::trim(log.stay.Since));
}

}  // namespace

store::WriteResult saveLotPlace(const store::LotSaveLog& log, bool* putBackFailed) {
  store::Commit commit(lotSaveWords(log));
  store::WriteResult written = commit ? applyLotSave(log, commit) : commit.refusal();
  if (written) written = commit.finish();
  if (putBackFailed) *putBackFailed = commit.putBackFailed();
  return written;
}

void finishStoppedLotSave() {
  if (!store::journalPresent(store::LotSaveLogFile)) return;
  const std::optional<store::LotSaveLog> log = store::readLotSaveLog();
  // A log that cannot be read is not applied: it is set aside for a person to look at.
  if (!log) return ui::JournalRepaired(store::setJournalAside(store::LotSaveLogFile));
  // The save was stopped half-way: the rest is written, through one commit. A power cut while it
  // is leaves the commit's journal, taken back first at the next start, and this log, which that
  // start finds still stopped half-way and finishes again.
  if (stoppedHalfWay(*log)) {
    const bool change = log->kind == store::LotSaveLog::Kind::Change;
    bool putBackFailed = false;
    const store::WriteResult rest = saveLotPlace(*log, &putBackFailed);
    std::string detail = change ? kStoppedChangeDetail : kStoppedDetail;
    if (putBackFailed) detail += std::string("\r") + ui::TakenBackAtNextStart;
    // Kept for the next start when the rest cannot be written.
    if (!ui::Saved(rest, detail, change ? "Changement de lot d'un animal" : "Déplacement de Lot")) return;
  }
  (void)store::removeFile(store::LotSaveLogFile);  // one left behind finishes nothing next time
}

// ---- the move of a lot ---------------------------------------------------------------------

store::LotSaveLog planLotMove(const LotMove& m) {
  const std::int32_t lotNo = m.lotNo;
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  store::RecordFile<store::LotRecord> stays(store::LotStaysFile);
  const std::int32_t closedNo = m.lot.CurStayNo;
  // The counter's next: a stay an interrupted save left beyond it was never counted.
  const std::int32_t stayNo = store::nextRecordNo(store::LotStayCountFile, stays.slots());
  store::LotSaveLog log;
  log.kind = store::LotSaveLog::Kind::Move;
  log.lotNo = lotNo;
  log.stayNo = stayNo;
  log.closedNo = closedNo >= 1 ? closedNo : 0;
  log.lotBefore = lots.read(lotNo);
  log.lot = m.lot;
  log.lot.CurStayNo = static_cast<std::int16_t>(stayNo);
  log.stay = log.lot;
  log.stay.RecNo = static_cast<std::int16_t>(stayNo);
  log.stay.CurStayNo = 0;
  log.stay.LotNo = static_cast<std::int16_t>(lotNo);
  if (closedNo >= 1 && closedNo < stayNo) {
    log.closed = stays.read(closedNo);
    log.closed.Until = m.closingDate;
    log.closed.Note = m.closingNote;
  }
  log.animalNote = m.animalNote;
  return log;
}

LotMoved moveLot(const LotMove& m) {
  LotMoved out;
  const store::SlotFile stays(store::LotStaysFile, store::LotRecord::SlotLength);
  if (!(out.written = store::roomFor(store::LotStayCountFile, stays, store::MaxLotNo))) {
    out.outcome = LotMoveOutcome::StaysFull;
    return out;
  }
  const store::LotSaveLog log = planLotMove(m);
  // The new stay is appended and counted, the stay it follows closed, the animals take the new
  // place and the lot names its new stay: one commit, whole or taken back.
  out.written = saveLotPlace(log, &out.putBackFailed);
  out.outcome = out.written ? LotMoveOutcome::Saved : LotMoveOutcome::Failed;
  out.lot = log.lot;
  return out;
}

// ---- the change of lot of an animal --------------------------------------------------------

LotChanged changeLot(const LotChange& c) {
  LotChanged out;
  // The lot history has room for one more entry: checked before anything is written.
  store::RecordFile<store::AnimalLotRecord> history(store::AnimalLotsFile);
  if (!(out.written = store::roomFor(store::AnimalLotsCounterFile, history.slots(), store::MaxRecNo16))) {
    out.outcome = LotChangeOutcome::HistoryRefused;
    return out;
  }

  store::LotSaveLog log;
  log.kind = store::LotSaveLog::Kind::Change;
  log.animalNo = c.animalNo;
  // The animal record: only its lot block changes, every other byte stays.
  store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  log.animalBefore = animals.read(c.animalNo);
  log.animalAfter = log.animalBefore;
  using A = store::AnimalRecord;
  static const store::Column<A> lot("Lot"), location1("Location1"), location2("Location2"), since("LotSince");
  lot.patch(log.animalAfter, c.lot);
  location1.patch(log.animalAfter, c.location1);
  location2.patch(log.animalAfter, c.location2);
  since.patch(log.animalAfter, c.date);

  log.entryNo = store::nextRecordNo(store::AnimalLotsCounterFile, history.slots());
  store::AnimalLotRecord& entry = log.entry;
  entry.RecNo = static_cast<std::int16_t>(log.entryNo);
  entry.ShownNationalNo = c.shownNo;
  entry.Lot = c.lot;
  entry.Kind = store::AnimalLotEnters;
  entry.Date = c.date;
  entry.Location1 = c.location1;
  entry.Location2 = c.location2;

  // The entry and its counter, then the animal: one commit, whole or taken back.
  out.written = saveLotPlace(log, &out.putBackFailed);
  out.outcome = out.written ? LotChangeOutcome::Saved : LotChangeOutcome::Failed;
  return out;
}

}  // namespace movements

#include "movements/lot_saves.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/animal_records.h"
#include "store/column.h"
#include "store/records.h"
#include "store/save_undo.h"
#include "store/slot_batch.h"

namespace movements {

// ---- the move of a lot ---------------------------------------------------------------------

LotMoved moveLot(const LotMove& m) {
  LotMoved out;
  const std::int32_t lotNo = m.lotNo;
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  store::RecordFile<store::LotRecord> stays(store::LotStaysFile);
  const std::int32_t closedNo = m.lot.CurStayNo;
  // A stay left beyond its counter by an interrupted save is skipped, never overwritten.
  if (!(out.written = store::roomFor(store::LotStayCountFile, stays.slots(), store::MaxLotNo))) {
    out.outcome = LotMoveOutcome::StaysFull;
    return out;
  }
  const std::int32_t stayNo = store::nextRecordNo(store::LotStayCountFile, stays.slots());

  store::LotRecord& lot = out.lot;
  lot = m.lot;
  lot.CurStayNo = static_cast<std::int16_t>(stayNo);
  store::LotRecord stay = lot;
  stay.RecNo = static_cast<std::int16_t>(stayNo);
  stay.CurStayNo = 0;
  stay.LotNo = static_cast<std::int16_t>(lotNo);
  const bool closes = closedNo >= 1 && closedNo < stayNo;
  store::LotRecord closed;
  if (closes) {
    closed = stays.read(closedNo);
    closed.Until = m.closingDate;
    closed.Note = m.closingNote;
  }

  // The animals present in the lot: one pass over the animal file, only their location block
  // changes. An animal that has left the farm keeps its last location.
  using A = store::AnimalRecord;
  static const store::Column<A> lotField("Lot"), exitField("ExitMarker"), loc1("Location1"),
      loc2("Location2"), since("LotSince"), until("LotUntil"), note("LotNote");
  store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount =
      std::min(store::readCounter(store::AnimalsCounterFile), animals.slotCount());
  std::vector<std::pair<std::int32_t, std::string>> moved, movedBefore;
  std::string label, scratch;
  if (animalCount > 0) {
    animals.scan(1, animalCount, [&](std::int32_t n, std::string_view bytes) {
      lotField.textInto(bytes, label);
      if (store::lotNoOfLabel(label) != lotNo) return;
      if (!exitField.trimmed(bytes, scratch).empty()) return;
      std::string r(bytes.data(), A::Length);  // the record without the slot's padding
      movedBefore.emplace_back(n, r);
      loc1.patch(r, stay.Location1);
      loc2.patch(r, stay.Location2);
      since.patch(r, stay.Since);
      until.patch(r, stay.Until);
      note.patch(r, m.animalNote);
      moved.emplace_back(n, std::move(r));
    });
  }

  // As a power cut sees it: the new stay is appended and counted first, then the stay it follows
  // is closed and the animals take the new place, and the lot names its new stay last. After the
  // lot's write the move is whole.
  store::Undo undo;
  const auto failed = [&](const store::WriteResult& w) {
    out.outcome = LotMoveOutcome::Failed;
    out.written = undo.putBackAfter(w);
    return out;
  };
  undo.keepAppend(stays.slots(), store::LotStayCountFile);
  if (auto w = stays.write(stayNo, stay); !w) return failed(w);
  if (auto w = store::writeCounter(store::LotStayCountFile, stayNo); !w) return failed(w);
  // Stays of this lot an earlier move appended (counted or not) but never got the lot to name, a
  // power cut having stopped it: marked deleted before the lot names a stay after them.
  if (closedNo >= 1)
    if (auto w = store::retireUnclaimedStays(lotNo, closedNo, stayNo, &undo); !w) return failed(w);
  if (closes) {
    undo.keep(stays.slots(), closedNo);
    if (auto w = stays.write(closedNo, closed); !w) return failed(w);
  }
  undo.keepSlots(animals, std::move(movedBefore));
  if (auto w = store::rewriteSlots(animals, moved); !w) return failed(w);
  if (auto w = lots.write(lotNo, lot); !w) return failed(w);
  out.outcome = LotMoveOutcome::Saved;
  out.written = {};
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

  // The animal record: only its lot block changes, every other byte stays.
  store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  std::string after = animals.read(c.animalNo);
  using A = store::AnimalRecord;
  static const store::Column<A> lot("Lot"), location1("Location1"), location2("Location2"), since("LotSince");
  lot.patch(after, c.lot);
  location1.patch(after, c.location1);
  location2.patch(after, c.location2);
  since.patch(after, c.date);

  store::AnimalLotRecord entry;
  entry.ShownNationalNo = c.shownNo;
  entry.Lot = c.lot;
  entry.Kind = store::AnimalLotEnters;
  entry.Date = c.date;
  entry.Location1 = c.location1;
  entry.Location2 = c.location2;

  store::Undo undo;
  const auto failed = [&](const store::WriteResult& w, LotChangeOutcome outcome) {
    out.outcome = outcome;
    out.written = undo.putBackAfter(w);
    return out;
  };
  // Entries of a change a power cut stopped before it counted them are counted by this append:
  // marked deleted first, so that no animal's history shows one twice.
  if (auto w = store::retireUncounted(history, store::AnimalLotsCounterFile, "ShownNationalNo", &undo); !w)
    return failed(w, LotChangeOutcome::Failed);
  const std::int32_t countBefore = store::readCounter(store::AnimalLotsCounterFile);
  const std::int32_t slotsBefore = history.slotCount();
  // The last entry counted being this very change, counted by a try that a power cut stopped
  // before the animal took its lot, it serves again rather than being written twice.
  bool counted = false;
  if (countBefore >= 1 && countBefore <= slotsBefore) {
    entry.RecNo = static_cast<std::int16_t>(countBefore);
    counted = history.slots().read(countBefore) == store::encode(entry);
  }
  if (!counted) {
    undo.keepAppend(history.slots(), store::AnimalLotsCounterFile);
    const store::AppendResult appended =
        store::appendCounted(store::AnimalLotsFile, store::AnimalLotsCounterFile, entry);
    if (!appended.ok()) return failed(appended.written, LotChangeOutcome::HistoryRefused);
  }
  if (auto w = animals.write(c.animalNo, after); !w) return failed(w, LotChangeOutcome::Failed);
  out.outcome = LotChangeOutcome::Saved;
  out.written = {};
  return out;
}

}  // namespace movements

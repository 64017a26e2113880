#pragma once
// The saves of the lot windows that write several files: the move of a lot into a new stay and
// the change of lot of one animal. The windows check the boxes and say what happened; these
// functions do the files, in the order a power cut leaves sound, and take back what they wrote
// when a later write fails.
#include <cstdint>
#include <string>

#include "store/files.h"
#include "store/lot_records.h"
#include "store/save_undo.h"

namespace movements {

// ---- the move of a lot ---------------------------------------------------------------------
struct LotMove {
  // The lot as read, its place (Location1, Location2, Since, Until, Note, reserved fields) being
  // the new stay's; CurStayNo still names the stay the move closes.
  store::LotRecord lot;
  std::int32_t lotNo = 0;
  std::string closingDate;  // the end of the stay it closes ("au" of the previous place)
  std::string closingNote;  // that stay's observation (at most 200 characters)
  std::string animalNote;   // the observation the lot's animals carry (at most 80 characters)
};
enum class LotMoveOutcome {
  Saved,      // the new stay, the closed one, the animals and the lot are written
  StaysFull,  // the stays file holds its last number: nothing written
  Failed,     // a write failed (see `written`): what was written before it is put back
};
struct LotMoved {
  LotMoveOutcome outcome = LotMoveOutcome::Failed;
  store::WriteResult written;
  store::LotRecord lot;  // the lot as saved, naming its new stay
  bool ok() const { return outcome == LotMoveOutcome::Saved; }
};
// Moves lot `m.lotNo`: the new stay is appended and counted, the unclaimed stays a stopped move
// left between the closed stay and the new one are marked deleted, the stay it follows is closed
// on `closingDate`, the animals present in the lot (not those that left the farm) take the new
// place, and last the lot names its new stay. What it writes is first kept in the lot save log
// (store::LotSaveLogFile), removed once the lot is written: a power cut before the new stay's
// write leaves the lot where it was, one after it is finished at the next start.
LotMoved moveLot(const LotMove& m);

// ---- a lot save stopped half-way -----------------------------------------------------------
// Run once at each start, before any window reads the lots or the animals: a lot move, a stay
// correction or a change of lot that a power cut or a kill stopped after its first write is
// finished from its log, so that the lot, its stays and its animals agree, and an animal is in
// the lot of its newest entry of the lot history; the log is then removed. When the rest cannot
// be written the person is told and the log stays for the next start (a cut while it is written
// leaves the save stopped half-way still, finished at that start).
void finishStoppedLotSave();
// The save of `log` (a lot move, the correction of the stay a lot is in, or a change of lot): the
// log written first, then every file, then the log removed. A failing write puts back what the
// save wrote, and what `undo` holds of writes made before it, and is returned.
store::WriteResult saveLotPlace(const store::LotSaveLog& log, store::Undo undo = {});

// ---- the change of lot of an animal --------------------------------------------------------
struct LotChange {
  std::int32_t animalNo = 0;
  std::string shownNo;                    // the animal's shown national number, as its history entry names it
  std::string lot, location1, location2;  // the lot it enters, as its label and places show
  std::string date;                       // the day it enters
};
enum class LotChangeOutcome {
  Saved,           // the history entry is counted and the animal names its new lot
  HistoryRefused,  // the lot history is full (see `written`): nothing written
  Failed,          // a write failed (see `written`): what was written before it is put back
};
struct LotChanged {
  LotChangeOutcome outcome = LotChangeOutcome::Failed;
  store::WriteResult written;
  bool ok() const { return outcome == LotChangeOutcome::Saved; }
};
// Moves animal `c.animalNo` into lot `c.lot`: its entry of the lot history is appended and counted
// before the animal names its new lot (only its lot block changes, every other byte stays). What
// it writes is first kept in the lot save log (store::LotSaveLogFile), removed once the animal is
// written: a power cut before the entry's write leaves the animal where it was with no entry, one
// after it is finished at the next start.
LotChanged changeLot(const LotChange& c);

}  // namespace movements

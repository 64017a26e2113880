#pragma once
// The saves of the lot windows that write several files: the move of a lot into a new stay and
// the change of lot of one animal. The windows check the boxes and say what happened; these
// functions do the files, each save through one store::Commit: whole, or taken back when a write
// fails or, at the next start, after a power cut.
#include <cstdint>
#include <string>

#include "store/files.h"
#include "store/lot_records.h"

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
  bool putBackFailed = false;  // failed, and not all put back: the next start takes the rest back
  store::LotRecord lot;        // the lot as saved, naming its new stay
  bool ok() const { return outcome == LotMoveOutcome::Saved; }
};
// Moves lot `m.lotNo`: the new stay is appended and counted, the unclaimed stays a stopped move
// left between the closed stay and the new one are marked deleted, the stay it follows is closed
// on `closingDate`, the animals present in the lot (not those that left the farm) take the new
// place, and last the lot names its new stay: one commit, so that a failed write or a power cut
// leaves the lot, its stays and its animals as they were.
LotMoved moveLot(const LotMove& m);
// What moveLot(m) writes, planned from the files as they are (the stay number it takes, the lot,
// the stays and the animals' observation as it writes them).
store::LotSaveLog planLotMove(const LotMove& m);

// ---- a lot save the previous version left stopped half-way -----------------------------------
// Run once at each start, after the commit's journal is taken back and before any window reads
// the lots or the animals: a lot move, a stay correction or a change of lot that the previous
// version left stopped after its first write (its log, store::LotSaveLogFile) is finished, so that
// the lot, its stays and its animals agree, and an animal is in the lot of its newest entry of the
// lot history; the log is then removed. When the rest cannot be written the person is told and
// the log stays for the next start. A log that cannot be read is kept aside and said.
void finishStoppedLotSave();
// The save of `log` (a lot move, the correction of the stay a lot is in, or a change of lot)
// through one commit: whole, or everything put back. `putBackFailed`, when given, tells a failure
// whose put-back failed too (the next start takes the rest back).
store::WriteResult saveLotPlace(const store::LotSaveLog& log, bool* putBackFailed = nullptr);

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
  bool putBackFailed = false;  // failed, and not all put back: the next start takes the rest back
  bool ok() const { return outcome == LotChangeOutcome::Saved; }
};
// Moves animal `c.animalNo` into lot `c.lot`: its entry of the lot history is appended and counted
// before the animal names its new lot (only its lot block changes, every other byte stays); entries
// a stopped save left beyond the counter are marked deleted first. One commit: a failed write or a
// power cut leaves the animal where it was with no entry.
LotChanged changeLot(const LotChange& c);

}  // namespace movements

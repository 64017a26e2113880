#pragma once
// One save, whole or not at all: the files it writes, taken back together after a failed write
// or, at the next start, after a power cut.
//
// ---- Saving several files together ---------------------------------------------------------
// A save that writes more than one file, or more than one record of one file, makes every one of
// its writes through one store::Commit, then calls finish():
//
//   store::Commit commit(store::SaveWords("la pesée du 15/03/2024 de Marguerite (FR 5342004501)"));
//                                                // takes back a journal an earlier save left
//   if (!commit) return commit.refusal();        // one could not be taken back: nothing written
//   commit.keepAhead(lactations, {4, 9, 17});    // optional: many slots kept in one journal write
//   commit.keepAhead({EventCounter});            // optional: so are counters
//   if (auto w = commit.write(lactations.slots(), 4, bytes); !w) return w;   // a slot
//   if (auto w = events.write(commit, next, event); !w) return w;            // a typed record
//   if (auto w = commit.writeCounter(EventCounter, next); !w) return w;      // its counter
//   return commit.finish();                      // synced, then the journal removed: saved
//
// - Check room (store::roomForEach) and everything the person typed BEFORE the first write.
// - A write that fails has already put everything back: return its result as it is. Its message
//   (ui::Saved) is the save's failure; when commit.putBackFailed() the journal stays and the next
//   start takes the rest back (the wording table says so).
// - A Commit destroyed without finish() puts everything back (an early return, an exception).
// - A save function called by another save takes the caller's Commit&: one save, one Commit. A
//   Commit made while another is open is refused (nested saves would take each other back).
// - Appending: write the record at store::nextRecordNo, then the counter. Whatever the number of
//   records appended to one file, the commit keeps that file's length once. Rewritten slots keep
//   their old bytes, each before its own write unless keepAhead kept them together.
// - Every commit says what the save is, as the farmer would: the action and the animal, lot, cow
//   or date it is for (SaveWords, required: a commit without its words does not compile). A save a
//   power cut stopped is taken back at the next start, which says so in those words, with the
//   window and the time the program adds (describeSavesThrough). Words known only after the
//   commit opened replace the first ones through commit.describe(...) before the first write.
// - A folder the save needs is made through it too (commit.makeFolder), so that it is synced with
//   its parent before the save is made.
// - The journal (journalName: "Journal-<nonce>.jnl") is written once, with a checksum, before
//   the first data write, and synced with its folder; then its head counts that piece, synced
//   again. A write that needs steps not yet in it appends them (synced, then counted and synced):
//   keeping ahead everything a save will rewrite keeps it to one journal write. The journal stays
//   open for the commit's life: once another copy of the program took it back (its name gone or
//   holding another file), nothing more is written through the commit (JournalGoneError). The data
//   writes are not synced one by one, and whole files (counters) are rewritten in place: finish()
//   syncs each file touched once, each folder whose names changed once, then marks the journal
//   done in its own bytes (synced) and removes it. A save's syncs so grow with the files it
//   touches, not with its records.
// - A file the start's repair would refuse (not a kept file of the data folder, isKeptFile), or an
//   old slot that cannot be read, or a file whose read failed since the start (store::readFailure:
//   UnreadFileError), fails the save before anything is written.
//
// Writers allowed outside a commit: a save whose only write is ONE whole file replaced atomically
// (store::replaceFile, writeCounter, writeValues, writeList: a settings file, a reference list, a
// counter alone) is already whole. Everything else writes through a Commit.
// ---------------------------------------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/files.h"

namespace store {

namespace io {
class JournalFile;
}

// The journal of the save in progress, at the data root: "Journal-<nonce>.jnl", <nonce> the 16
// hex digits drawn for it, which its head bears and every piece's sums cover. The name binds the
// bytes to this save: what an earlier journal left in the blocks this one takes (its head bears
// another nonce) guards nothing. Never overwritten: a left one is taken back first.
std::string journalName(std::string_view nonce);
// The one name the journals of the earlier versions bore: still taken back.
inline constexpr const char* EarlierJournalFile = "Journal.jnl";
// Whether `name` (a name at the data root) is a journal's, of either form. A journal set aside
// ("Journal-<nonce>.jnl.ecarte-20261213-184500") is not; isJournalSetAside tells it.
bool isJournalName(std::string_view name);
bool isJournalSetAside(std::string_view name);
// The journals at the data root (files or not: anything under a journal's name), by name.
std::vector<std::string> journalsLeft();

// What a save is, as the start that took it back names it: one short line, the action and whose
// it is ("la suppression de l'animal Marguerite (FR 5342004501)"). Never empty; a tab or a line
// break in it (typed into a name) is made a blank.
class SaveWords {
 public:
  explicit SaveWords(std::string text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// An animal as a save's words name it: its name and its national number as shown,
// "Marguerite (FR 5342004501)", or the number alone when it has no name.
std::string animalInWords(std::string_view shownNo, std::string_view name);

class Commit {
 public:
  explicit Commit(const SaveWords& words);
  Commit(const Commit&) = delete;
  Commit& operator=(const Commit&) = delete;
  ~Commit();  // without finish(): everything put back

  // False when the save is refused (a left journal could not be taken back, or another commit is
  // open): refusal() says why, nothing is written.
  explicit operator bool() const { return refusal_.ok(); }
  const WriteResult& refusal() const { return refusal_; }

  // Slot `slot` (>= 1) of `file`: at most slotLength bytes (longer ones fail the save whole,
  // EMSGSIZE); a new slot is written whole (zeros after `bytes`), as SlotFile::write does.
  WriteResult write(const SlotFile& file, std::int32_t slot, std::string_view bytes);
  WriteResult write(const SlotFile& file, std::int32_t slot, const SlotBytes& bytes);
  // Writes slots of `file`, in order, their old bytes kept ahead together with what the save kept
  // before (and the file's length, even when there is none to write): one journal write.
  WriteResult writeSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& slots);
  WriteResult writeSlots(const SlotFile& file,
                         const std::vector<std::pair<std::int32_t, std::string>>& slots);
  // Shortens `file` to its first `slots` slots.
  WriteResult cut(const SlotFile& file, std::int32_t slots);
  // Whole files: replaced atomically each, kept before.
  WriteResult replaceFile(std::string_view relative, std::string_view bytes);
  WriteResult writeCounter(std::string_view relative, std::int32_t count);
  WriteResult writeCounters(const std::vector<CounterUpdate>& counters);
  WriteResult writeValues(std::string_view relative, const std::vector<Value>& values);
  WriteResult removeFile(std::string_view relative);
  // Makes the folder `relative` (a folder of the data tree) and the missing ones above it: taken
  // back with the save, synced with its parent before the save is made. Ok when it is there.
  WriteResult makeFolder(std::string_view relative);
  // The same for several folders, kept in one journal write.
  WriteResult makeFolders(const std::vector<std::string>& folders);
  // What the save is, when it is known only after the commit was opened (before its first write).
  void describe(const SaveWords& words);
  // The old bytes of slots about to be rewritten (and the length of their file, which an append
  // needs alone: no slot), kept together: the next write puts them in the journal in one pass
  // instead of one pass per slot.
  void keepAhead(const SlotFile& file, const std::vector<std::int32_t>& slots);
  // The same for whole files about to be replaced or removed (the counters of the records a save
  // appends, a reset of many files): their bytes go into the journal in one pass.
  void keepAhead(const std::vector<std::string>& wholeFiles);

  // Syncs every file written, then marks the journal done (synced) and removes it: from then on the
  // save is made, nothing more is written through this commit, and another may open. A failure
  // before the mark puts everything back, as a failed write does. A journal gone or not its own
  // (taken back by another copy of the program) fails the save (JournalGoneError), nothing put back
  // by this commit.
  WriteResult finish();
  // Gives the save up: everything written is put back now (as the destructor would), nothing more
  // is written through it. The put-back that failed, if one did.
  WriteResult cancel();
  // After a failed write: a put-back failed too, and the journal stays for the next start.
  bool putBackFailed() const { return putBackFailed_; }
  // What the save is, as its words say it.
  const std::string& words() const { return what_; }

  // What the journal keeps, step by step (its bytes and their putting back: store/journal.h,
  // private to store/).
  struct Step {
    // Folder: a folder the save made (file: its path), removed again when empty. Note: what the
    // save was (bytes), nothing to put back.
    enum class Kind { Length, Bytes, Whole, Folder, Note } kind = Kind::Bytes;
    std::string file;      // relative to the data root
    bool existed = true;   // Length, Whole: whether the file was there
    std::uint64_t at = 0;  // Length: its size; Bytes: where the bytes were
    std::string bytes;     // Bytes: the bytes there; Whole: the file's; Note: the save's words
  };

 private:
  template <class Bytes>
  WriteResult writeEach(const SlotFile& file, const std::vector<std::pair<std::int32_t, Bytes>>& slots);
  WriteResult before(const SlotFile& file, std::int32_t first, std::int32_t count);
  WriteResult beforeWhole(std::string_view relative);
  WriteResult journalSteps();
  WriteResult keptFile(std::string_view relative);
  // Why nothing more is written through this commit: its refusal, or finish() made it.
  WriteResult refused() const;
  WriteResult failed(WriteResult failure);
  WriteResult knowLength(const SlotFile& file);
  // Whether the journal under this commit's name is there and is its own (bears its head): one
  // taken back by another copy of the program is never removed, nor its steps put back again.
  bool ownJournal() const;
  // JournalGoneError once a piece is written and the journal is no longer its own.
  WriteResult stillOwned() const;
  // Writes the journal's count as done (it guards nothing more) and syncs it.
  WriteResult markDone();

  std::string what_;
  std::string nonce_;    // the journal's, drawn when the commit opens
  std::string journal_;  // its name (journalName)
  std::vector<Step> steps_;
  std::size_t journaled_ = 0;  // steps the journal on disk holds
  std::uint64_t journalSize_ = 0;
  std::uint32_t pieces_ = 0;                      // pieces the journal's head counts
  std::unique_ptr<io::JournalFile> journalFile_;  // open for the commit's life
  std::set<std::string> lengthKept_, wholeKept_;
  std::set<std::pair<std::string, std::uint64_t>> bytesKept_;
  std::vector<std::pair<std::string, std::uint64_t>> sizes_;  // each record file's size before
  std::set<std::string> touched_;
  std::set<std::string> renamed_;  // folders whose names the save changed (a file made or removed)
  std::set<std::string> checked_;  // files found kept
  std::set<std::string> absent_;   // record files not there before the save
  WriteResult refusal_;
  bool open_ = false, done_ = false, putBackFailed_ = false, journalMade_ = false;
  bool nameAsked_ = false;  // writeSlots asked the journal's name for all its writes
};

// What the start did with a journal a save left.
struct JournalRepair {
  // Refused: why. Unreadable: not a journal this program wrote as it stands (or anything but a
  // regular file under its name), or naming a file it does not keep. MaybeWritten: a piece its
  // head counts (synced, the save's writes perhaps made) does not match its sums. Several: more than one
  // journal that may have written, whose order nothing proves. NotRead: the disk could not read
  // it (`unread` says why).
  enum class Doubt { Unreadable, MaybeWritten, Several, NotRead };
  enum class Outcome {
    None,       // there was none, or only one whose save was made or taken back (removed, unsaid)
    TakenBack,  // every file put back, the journal removed
    Cancelled,  // the journal counted no piece (the save had written nothing): removed
    Failed,     // a put-back failed: the journal stays for the next start
    Refused     // see Doubt: kept aside untouched
  } outcome = Outcome::None;
  Doubt doubt = Doubt::Unreadable;  // Refused
  std::string journal;              // shown path of the journal
  std::string keptAs;               // Refused: where it was set aside (shown path)
  WriteResult failure;              // Failed: the put-back that failed; Refused: a set-aside that failed;
                                    // TakenBack: its done mark or its removal the disk did not confirm
  bool markUnconfirmed = false;     // TakenBack: `failure` is its done mark's (the journal kept)
  WriteResult unread;               // NotRead: the read that failed
  // The save, as its journal names it: only from pieces whose sums match (may be empty).
  std::string what;
  // Refused: the files its summed pieces name (shown paths).
  std::vector<std::string> files;
  // Several: the other journals and where each was set aside (shown paths).
  std::vector<std::string> otherJournals, otherKeptAs;
};
// How a journal a commit refuses during a session (one that cannot be read or that names a file
// the program does not keep, set aside before the save goes on) is said: the program gives the
// same teller as the start's message; none given, it is not said.
using JournalTeller = void (*)(const JournalRepair& repair);
void tellJournalsSetAsideThrough(JournalTeller teller);
// A save made whose removal the disk did not confirm: said through the program's teller (none
// given, not said). A journal is marked done in its own bytes before its name goes, so that one
// brought back by a removal the disk did not keep puts nothing back: the commit has nothing to say
// through it any more, and keeps it for the program's callers.
using UnsureSaveTeller = void (*)(const WriteResult& failure);
void tellUnsureSavesThrough(UnsureSaveTeller teller);
// What the program adds to a save's words in its journal (the window it was made in, the date and
// time): none given, nothing.
using SaveContext = std::string (*)();
void describeSavesThrough(SaveContext context);
// Whether anything (a file, a folder, a link) stands under the journal's name `relative`.
bool journalPresent(std::string_view relative);
// For the tests' restarts: the journals whose done mark is to be written again before the next
// save (its flush not confirmed) are forgotten, as a program stopped forgets them; the next start
// finds each again at the root.
void forgetUnconfirmedMarks();
// Takes back the journal left at the data root, before anything reads the data. Two or more left
// (a save made whose journal's removal the disk did not keep, then another cut): those cut before
// they were synced are removed; when more than one that may have written remains, nothing proves
// which came last (their names are drawn at random), so none is played: all are set aside.
JournalRepair repairJournal();
// Sets the journal `journal` (relative) aside, untouched, under a name of its own beside it
// ("Journal-0123456789abcdef.jnl.ecarte-20261213-184500", then "-2"... never over one set aside
// earlier): what the start does with a journal it refuses, whatever wrote it.
JournalRepair setJournalAside(std::string_view journal);

// Whether `relative` names a file the program keeps in its data folder: a plain relative path,
// no "." or ".." step, in the root or a folder of the data tree, a ".fic" file (or the backup's
// Sauve.bat in a folder at the top of the tree, or a day note "Agendas/20240305.rtf"), not
// through a link out of the folder.
bool isKeptFile(std::string_view relative);
// Whether `relative` names a folder of the data tree (or one above it): the folders a save may make.
bool isKeptFolder(std::string_view relative);

}  // namespace store

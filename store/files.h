#pragma once
// The data tree: paths, whole small files (counters, value lines), random-access record files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/slot.h"

namespace store {

// The data root is the working directory when the program starts (set once by main, by the
// journey runner for each data folder, and by tests). Every path of the program is relative to it.
void setRoot(const std::filesystem::path& root);
const std::filesystem::path& root();
// "Identite/Identites.fic" (UTF-8, "/" or "\" separators, leading separator allowed) -> root/...
std::filesystem::path pathOf(std::string_view relative);

// "\\Propos\\Animaux\\Boucles.fic" -> "Propos/Animaux/Boucles.fic": a path as the person is shown it.
std::string shownPath(std::string_view relative);

// ---- what a write did ---------------------------------------------------------------------
// Every write says what went wrong: nothing, or the file (relative to the data folder) and the
// system's reason, or that the file is full: it holds its last record number and takes no more.
// A caller tells the person (ui::Saved) or says why it may ignore it.
class [[nodiscard]] WriteResult {
 public:
  WriteResult() = default;  // written
  static WriteResult failure(std::string_view relative, int error);
  // Nothing written: the record file `relative` already holds its last record number.
  static WriteResult fileFull(std::string_view relative);
  bool ok() const { return error_ == 0; }
  bool full() const;  // the file is full (fileFull), not a system's error
  explicit operator bool() const { return ok(); }
  const std::string& file() const { return file_; }  // "Propos/Animaux/Boucles.fic"
  int error() const { return error_; }               // the system's error number
  std::string reason() const;                        // the system's reason, in French

 private:
  std::string file_;
  int error_ = 0;
};

// Not a system's error: the write would have put a live record over a deleted one.
inline constexpr int DeletedRecordError = -1;
// Not a system's error: the record file holds its last record number.
inline constexpr int FileFullError = -2;
// Not a system's error: a journal an earlier save left could not be taken back (store/commit.h),
// so the save was refused before writing anything.
inline constexpr int JournalLeftError = -3;
// Not a system's error: the journal of a save under way was gone, or not its own, when the save
// came to remove it (another copy of the program took it back): the save is not made.
inline constexpr int JournalGoneError = -4;
// Not a system's error: the file could not be read since the program started (readFailure), so
// nothing is written into it.
inline constexpr int UnreadFileError = -5;

inline bool WriteResult::full() const { return error_ == FileFullError; }

// The system's reason for an error number, in French ("il n'y a plus de place sur le disque").
std::string reasonText(int error);

// ---- files that could not be read ---------------------------------------------------------
// A file that is there but whose bytes the disk would not give (a read error, a folder in its
// place: never its end nor its absence) is never taken for fewer records: its reader gets zeros
// where the read failed (a scan hands the records read before it), the failure (the file and the
// system's reason) is said at once through the program's teller, and it is kept until the next
// start (setRoot): every save that would write into that file is refused before writing anything
// (UnreadFileError), so that nothing replaces what could not be read. None given, not said.
using UnreadFileTeller = void (*)(const WriteResult& failure);
void tellUnreadFilesThrough(UnreadFileTeller teller);
// The first failed read of `relative` since the start (the file and the system's reason); ok
// when every read of it went through.
WriteResult readFailure(std::string_view relative);
// A read of `relative` failed with `error`: kept and said (above). Every reader of the store
// calls it; a window never needs to.
void readFailed(std::string_view relative, int error);
// What tells one action of the farmer's from the next (the program's count of the events it has
// run): a save made in the action where a read failed would be made on fewer bytes than the disk
// holds (a counter read as 0, a record as zeros), so it is refused before writing anything, the file
// not read named (UnreadFileError), whatever files it writes. None given, only the files not read
// are refused.
using ActionCounter = std::uint64_t (*)();
void countActionsWith(ActionCounter counter);
// The first read that failed in the current action; ok when none did (or no counter was given).
WriteResult readFailedInThisAction();

// ---- whole files -------------------------------------------------------------------------
// The bytes of a file; nullopt when it is missing or unreadable (a read that fails is said and
// kept, readFailed).
std::optional<std::string> readFile(std::string_view relative);
// Replaces a file atomically: writes a temporary file (".NAME.tmpPID-N") in the same folder, syncs
// it, then renames it over the old one, so a crash never leaves a truncated file. Creates nothing
// but the file (the folder must exist). On failure the old file is untouched and the temporary
// file removed.
WriteResult replaceFile(std::string_view relative, std::string_view bytes);
// A file whose read failed since the start (readFailure) is not replaced: UnreadFileError.
//
// The rename of a whole file replaced alone (replaceFile, writeCounter, writeValues, writeList: a
// day note, a list, the settings, a counter) is made durable by its folder's sync. When the disk
// does not confirm it, the file is kept (it is whole under either name) and the write goes through,
// but the save is unsure: a power cut before the disk writes the folder would bring the old file
// back. Said at once through the program's teller (the failure names the file and the system's
// reason); none given, not said. The sync is never tried again: a disk that failed a flush may have
// dropped what it held and still confirm the next one.
using UnsureFileTeller = void (*)(const WriteResult& failure);
void tellUnsureFilesThrough(UnsureFileTeller teller);
// Copies the file `from` to `to` (whole paths: `to` may lie outside the data folder, on a backup
// key) without ever spoiling `to`: the bytes go to a temporary file beside it (".NAME.tmpPID-N"),
// synced, and renamed over `to` only once whole. On failure `to` is as it was and the temporary
// removed. 0, or the system's error number (ENOSPC when the disk is full). Once copied, `to`'s
// folder is synced: `unconfirmed` receives 0, or the system's error number when the disk did not
// confirm it (the copy is in place, but a key pulled out or a power cut may still lose it).
int copyFileWhole(const std::filesystem::path& from, const std::filesystem::path& to, int& unconfirmed);
// Syncs a folder given by its whole path (one made on a backup key, in its parent): 0, or the
// system's error number.
int syncFolder(const std::filesystem::path& folder);
bool fileExists(std::string_view relative);  // a file (not a folder) of that name exists
// Succeeds when no such file remains (a missing one too).
WriteResult removeFile(std::string_view relative);
// Removes the temporary files that whole-file replaces interrupted by a kill or a power cut left
// anywhere in the data tree (those of a replace still running in another live process stay).
// Returns how many were removed.
int removeInterruptedTemporaries();
// The same anywhere under `folder` (a whole path: a backup's folder on a key, where a copy was cut).
int removeInterruptedTemporaries(const std::filesystem::path& folder);
// Whether a file's name is that of the temporary files above (".NAME.tmpPID-N").
bool isTemporaryFile(const std::filesystem::path& file);

// ---- value lines -------------------------------------------------------------------------
// One line of values: texts in double quotes, bare numbers, commas, CR LF, in the code page.
struct Value {
  std::string text;                       // UTF-8; for a number, its text as written ("12.5")
  bool quoted = false;                    // written between double quotes
  static Value number(double x);          // written as numberText(x)
  static Value string(std::string text);  // written "text"
  static Value empty();                   // written as nothing
  double asNumber() const;                // val(text); 0 for an empty value
};

// Parses one value line (cp1252 bytes). A quoted value is the text between the quotes (commas
// inside belong to it; a missing closing quote runs to the end of the line); any other value runs
// to the next comma or line end, blanks around it removed. Only the first line is read; a blank
// line holds no value, and a comma at the end of the line is followed by one empty value.
std::vector<Value> parseValueLine(std::string_view bytes);
// cp1252 bytes with CR LF. A double quote inside a text is written as "'" and a line break as a
// blank, since either would shift the values after it when read back.
std::string formatValueLine(const std::vector<Value>& values);

// Reads the values of a value-line file, always `count` of them: values missing from a short or
// missing file read as empty (and as 0). `found` (optional) receives how many were really there
// (at most `count`).
std::vector<Value> readValues(std::string_view relative, std::size_t count, std::size_t* found = nullptr);
WriteResult writeValues(std::string_view relative, const std::vector<Value>& values);

// ---- counters ----------------------------------------------------------------------------
// A counter file holds one number: missing, empty or unreadable reads 0; letters read 0; a negative
// number reads 0 and a fraction is rounded half to even.
std::int32_t readCounter(std::string_view relative);
WriteResult writeCounter(std::string_view relative, std::int32_t count);  // "n" CR LF, atomically

// The counters of one save, replaced one after the other once its records are written. When one
// cannot be replaced, those replaced before it get their old bytes back (as far as the disk lets
// them), so that the save counts all its records or none of them; the result names the counter
// that failed, and `replaced` (optional) receives the counters that could not be put back.
struct CounterUpdate {
  std::string_view file;
  std::int32_t count;
};
WriteResult writeCounters(const std::vector<CounterUpdate>& counters,
                          std::vector<std::string>* notPutBack = nullptr);

// ---- random-access files ---------------------------------------------------------------
// Slots of fixed length, slot 1 first. A missing file reads as empty; the first write creates it.
// A slot beyond the end of the file, or the incomplete tail of a truncated file, reads as zero
// bytes. What is read is handed as store::Slot or store::SlotBytes (store/slot.h): read through
// the columns of the record's table, or decoded whole.
struct RawSlots;  // the tests' raw writes (tests/unit/support/raw_slots.h)

class SlotFile {
 public:
  SlotFile(std::string_view relative, std::size_t slotLength);
  std::size_t slotLength() const { return slotLength_; }
  const std::string& relative() const { return relative_; }
  // Number of whole or partial slots the file holds (0 when missing).
  std::int32_t slotCount() const;
  // slotLength bytes; zeros where nothing was written (a missing file reads as empty). A file that
  // is there but cannot be read reads as zeros too, and `error` (when given) then receives the
  // system's reason; 0 otherwise.
  SlotBytes read(std::int32_t slot, int* error = nullptr) const;
  // Reads slots first..first+count-1 in one pass (always `count` slots, zeros where nothing was
  // written).
  std::vector<SlotBytes> readRange(std::int32_t first, std::int32_t count) const;
  // The same slots as one block of count × slotLength bytes, slot `first` at offset 0 (zeros where
  // nothing was written), read in one pass and seen slot by slot through store::SlotBlock: a
  // register that writes its rows when they are first shown keeps the block it loaded. Empty when
  // count <= 0 or the block would not fit in memory.
  SlotBytes readBlock(std::int32_t first, std::int32_t count) const;
  // The same into `out`, whose room is kept: a window that reads its file again and again reuses
  // the memory of its last block.
  void readBlockInto(std::int32_t first, std::int32_t count, SlotBytes& out) const;
  // The same slots handed one by one to `f` (slot number, the slot, valid during the call), read
  // in one pass without keeping the whole range in memory.
  void scan(std::int32_t first, std::int32_t count, const std::function<void(std::int32_t, Slot)>& f) const;
  // Every slot the file holds, slot 1 first and at most `most` of them, handed one by one to `f`
  // in the same single pass: the slot number, the slot (valid during the call), and how many of
  // its bytes the file holds (slotLength, fewer only in a last slot the end of the file cuts
  // short, whose missing bytes are zeros; Column::rawWithin reads a field of it as far as it is
  // held). Returns the number of slots handed: none for a missing or empty file.
  std::int32_t scanHeld(std::int32_t most,
                        const std::function<void(std::int32_t, Slot, std::size_t)>& f) const;
  // The slots among the first `most` the file holds whose numbers `wanted` lists (in increasing
  // order), handed to `f` as scanHeld hands them, each run of neighbours read at once and nothing
  // else read: what a list showing a few animals takes of a long file. Returns how many slots the
  // file holds, at most `most`.
  std::int32_t scanHeldOf(std::span<const std::int32_t> wanted, std::int32_t most,
                          const std::function<void(std::int32_t, Slot, std::size_t)>& f) const;

 private:
  // The raw writes: a save writes through its commit (store/commit.h), and only the tests that
  // check these writes themselves, or plant a fault a save never writes, reach them (RawSlots).
  // The commit reaches them through store::CommitKey, a name private to store/ (store/commit_key.h).
  friend class CommitKey;
  friend struct RawSlots;
  // Writes `bytes` (at most slotLength, longer is cut) at slot `slot` >= 1; the rest of the slot is
  // left as it is. A new slot, or the incomplete tail of a truncated file, is written whole with
  // zeros after `bytes`, and the file is extended with zero bytes when needed. The slot is synced
  // to the disk before the write returns, so a counter written after it never names a record a
  // power cut lost. A system that writes fewer bytes than asked is asked again for the rest; when
  // the write fails part-way the slot's old bytes are put back (a new slot is cut off again).
  WriteResult write(std::int32_t slot, std::string_view bytes);
  WriteResult write(std::int32_t slot, const SlotBytes& bytes) { return write(slot, bytes.view()); }
  // The same write, its sync left to the caller when `synced` is false: a commit syncs each file
  // it touched once, at its end.
  WriteResult writeSlot(std::int32_t slot, std::string_view bytes, bool synced);
  // Shortens the file to its first `slots` slots (a partial last slot counts as one) when it holds
  // more.
  WriteResult cut(std::int32_t slots);
  // Hands slots first (>= 1) to last that the file holds to f(slot, bytes, held), in chunks of a
  // few hundred kilobytes; returns the number of the first slot not handed.
  template <class F>
  std::int64_t eachHeld(std::int64_t first, std::int64_t last, F&& f) const;
  std::string readBytes(std::int32_t slot, int* error) const;
  static std::string_view bytesOf(Slot slot) { return slot.bytes_; }
  // The slots beyond `counter` retireUncounted marks, with their mark.
  friend std::vector<std::pair<std::int32_t, std::string>> uncountedMarks(const SlotFile& file,
                                                                          std::string_view counter,
                                                                          std::size_t keyOffset);
  std::string relative_;
  std::filesystem::path path_;
  std::size_t slotLength_;
};

// ---- reading counted records ---------------------------------------------------------------
// The records 1..n a reader takes from `records`, where `counter` counts them: the smaller of the
// counter and the slots the file holds (0 for none). A damaged counter (1000 for one animal, or
// 2147483647) or a truncated file so never sends a reader past the records really there.
std::int32_t countedRecords(std::string_view counter, const SlotFile& records);

// ---- appending -----------------------------------------------------------------------------
// The number the next record appended to `records` takes, where `counter` counts its records: one
// more than the counter, whatever the file holds beyond it. A record an interrupted save wrote
// beyond its counter was never counted, is never read, and is overwritten by the next append (its
// old bytes kept by the save's journal as any slot's), never made visible by a counter moved past
// it. Every append of the program takes its number here. 0 when the file is full (no 32-bit
// record number is left).
std::int32_t nextRecordNo(std::string_view counter, const SlotFile& records);
// Whether `records`, counted by `counter`, still has room for `count` more records numbered up to
// `lastNo`: written (ok) when it has, else WriteResult::fileFull naming the file. A save checks it
// before its first write, so that a full file leaves nothing half written.
WriteResult roomFor(std::string_view counter, const SlotFile& records, std::int32_t lastNo,
                    std::int32_t count = 1);
// One file a save appends to: its records, counted by `counter` and numbered up to `lastNo`, and
// how many records the save appends there (0: none this time).
struct AppendPlan {
  std::string_view counter;
  SlotFile records;
  std::int32_t lastNo;
  std::int32_t count = 1;
};
// Whether each file of a save has room for the records the save appends there: written (ok) when
// every one has, else WriteResult::fileFull naming the first that has not. A save that appends to
// several files checks them all before its first write, so that one full file refuses it whole.
WriteResult roomForEach(const std::vector<AppendPlan>& files);

// ---- folders -----------------------------------------------------------------------------
WriteResult makeFolder(std::string_view relative);  // creates it (and parents); ok when it exists
// Deletes every file directly inside the folder (subfolders stay). A failure when the folder could
// not be reached or a file could not be deleted (every file is tried; the first failure is said).
WriteResult emptyFolder(std::string_view relative);
// Names (UTF-8) of the files directly inside a folder.
std::vector<std::string> listFiles(std::string_view relative);

// ---- fault injection -----------------------------------------------------------------------
// Tests prove that every save reports a failing system and loses nothing by making one operation
// of the store's writes fail: the Nth open for writing, write, sync or rename counted from the
// call, or the Nth write made short (fewer bytes written than asked, and the next write fails with
// `error`; an error of 0 lets the rest of the bytes through). Reads are not counted, but for
// Read: the Nth record slot read one by one (SlotFile::read) fails with `error`; for Remove, the
// Nth file the store asks to remove (removeFile) stays, the removal failing with `error`.
// A Cut is a power cut: the Nth write, rename or removal (a file removed or cut short; counted
// together, the steps a restart can see) goes through, and from then on the disk takes nothing
// more: every later operation of the store's writes fails with `error` and nothing is put back or
// removed, so the data tree stays as the cut left it until the fault is cleared.
enum class Fault { Open, Write, ShortWrite, Sync, Rename, Cut, Read, Remove };
void injectFault(Fault fault, int nth, int error);
// A disk with a bad block: from now on every read of the file `relative` (as it is now: the same
// file under another name too) that reaches its bytes [block × BadBlockBytes, + BadBlockBytes)
// gets the bytes before the block, then fails with EIO, as a failing disk's sector does. Writes
// are not touched. Several blocks may be bad at once; clearFault() or setRoot() mends the disk.
inline constexpr std::uint64_t BadBlockBytes = 512;
void injectBadBlock(std::string_view relative, std::uint64_t block);
// What a disk holds after a power cut (injectCut).
enum class CutModel {
  // Every step before the cut reached the disk whole and in order, nothing after it (Fault::Cut).
  Ordered,
  // Only what was synced: each file holds its bytes as of its last sync, each folder the names it
  // held at its own last sync (a file made, renamed or removed since then is as it was: a file
  // renamed over another whose folder was not synced keeps the old file under that name).
  UnsyncedLost,
  // Names as UnsyncedLost, but each file keeps every write it was given before the cut, synced or
  // not. Cut at every step in turn, each file's unsynced writes are so kept up to every point.
  WrittenKept,
  // Names and lengths as the store left them (a file system that commits them on its own), but
  // each file's bytes only as far as it synced them; past that, the bytes the file last removed
  // had there (blocks handed out again: some file systems and USB media show them), zeros past
  // those. The file removed is known once followFreedBlocks(true) was called.
  StaleBlocks,
  // Every step before the cut kept, as Ordered; the write the cut falls at torn: every sector it
  // touched spoiled, as some disks leave the sector they were writing when the power went (zeros
  // over sectors of 4096 bytes; noise over sectors of 512 bytes; or only the two bytes after what
  // it wrote in its last sector, or its last two bytes when it ends its sector).
  TornSectorZeros,
  TornSectorNoise,
  TornSectorTwoBytes,
};
// A power cut after the Nth step, the disk left as `model` says. For the two models that lose
// what was not synced, the data tree's durable state (what was synced of each file and folder) is
// followed from the call, and clearFault() puts the tree in it before anything else runs: the
// power comes back. When the operations end before the Nth step, the cut falls at clearFault():
// after the last step, what was not synced by then is lost all the same.
void injectCut(int nth, int error, CutModel model);
// From now on (until called again), the bytes of each file the store removes or renames over are
// kept: what StaleBlocks shows in the blocks a later file takes.
void followFreedBlocks(bool on);
void clearFault();  // no fault armed; the counts start again from zero
// Operations of each kind since the last injectFault / clearFault: how many a save makes.
struct OperationCounts {
  int opens = 0, writes = 0, syncs = 0, renames = 0;         // renames: a folder made counts as one
  int removals = 0;                                          // files removed or cut short
  int reads = 0;                                             // slots read one by one
  int removalsAsked = 0;                                     // files asked to be removed
  int journalWrites = 0;                                     // pieces written to a save's journal
  int steps() const { return writes + renames + removals; }  // where a power cut can fall
};
OperationCounts operationCounts();
// Whether a sync waits for the disk (it does unless told otherwise). The tests, which run a save
// thousands of times on files no power cut will see, turn the wait off: their syncs are still
// counted, and still fail where a fault falls, but cost no disk flush.
void setDiskSyncs(bool made);

}  // namespace store

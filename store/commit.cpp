#include "store/commit.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/convert.h"
#include "store/commit_key.h"
#include "store/io.h"
#include "store/journal.h"

namespace fs = std::filesystem;

namespace store {

namespace {

using journal::folderOf;

bool& commitOpen() {
  static bool open = false;
  return open;
}

bool journalThere() { return !journalsLeft().empty(); }

// The kept-ahead bytes of a file written in place are whole sectors of it: a disk that spoils the
// sector it was writing when the power went spoils nothing the journal does not hold.
constexpr std::uint64_t kKeptSector = journal::kSector;
// Marks a slot read as a record among the sectors kept (a sector's start never has it).
constexpr std::uint64_t kSlotRead = std::uint64_t{1} << 63;

}  // namespace

// ---- one save ------------------------------------------------------------------------------

namespace {

JournalTeller& journalTeller() {
  static JournalTeller teller = nullptr;
  return teller;
}

UnsureSaveTeller& unsureTeller() {
  static UnsureSaveTeller teller = nullptr;
  return teller;
}

SaveContext& saveContext() {
  static SaveContext context = nullptr;
  return context;
}

}  // namespace

void tellJournalsSetAsideThrough(JournalTeller teller) { journalTeller() = teller; }
void tellUnsureSavesThrough(UnsureSaveTeller teller) { unsureTeller() = teller; }
void describeSavesThrough(SaveContext context) { saveContext() = context; }

SaveWords::SaveWords(std::string text) : text_(std::move(text)) {
  assert(!text_.empty() && "a save says what it is");
  for (char& c : text_)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
}

std::string animalInWords(std::string_view shownNo, std::string_view name) {
  std::string no = base::trim(shownNo), called = base::trim(name);
  if (called.empty()) return no;
  return no.empty() ? called : called + " (" + no + ")";
}

Commit::Commit(const SaveWords& words)
    : what_(words.text()), nonce_(journal::freshNonce()), journal_(journalName(nonce_)) {
  if (commitOpen()) {
    refusal_ = WriteResult::failure(journal_, EBUSY);
    return;
  }
  // A done mark the disk did not confirm is written again and flushed before anything else.
  if (WriteResult w = journal::confirmMarks(); !w) {
    refusal_ = w;
    return;
  }
  if (journalThere()) {
    // One refused is set aside once, so said once; one that could not be put back refuses this
    // save, which says so itself.
    const JournalRepair repair = repairJournal();
    if (repair.outcome == JournalRepair::Outcome::Refused && journalTeller()) journalTeller()(repair);
  }
  if (const std::vector<std::string> left = journal::journalsInTheWay(); !left.empty()) {
    refusal_ = WriteResult::failure(left.front(), JournalLeftError);
    return;
  }
  commitOpen() = true;
  open_ = true;
}

Commit::~Commit() {
  if (open_ && !done_) (void)failed(WriteResult::failure(journal_, ECANCELED));
  if (open_) commitOpen() = false;
}

void Commit::describe(const SaveWords& words) { what_ = words.text(); }

WriteResult Commit::refused() const {
  if (!refusal_.ok()) return refusal_;
  // A write after finish() would be outside the save, kept by no journal.
  if (done_) return WriteResult::failure(journal_, EALREADY);
  return {};
}

bool Commit::ownJournal() const { return journalFile_ && journalFile_->stillNamed(); }

WriteResult Commit::stillOwned() const {
  // Asked once for a call that writes many slots (writeSlots asked it first).
  if (journaled_ > 0 && !nameAsked_ && !ownJournal()) return WriteResult::failure(journal_, JournalGoneError);
  return {};
}

WriteResult Commit::markDone() {
  // Made harmless in its own bytes before its name goes: brought back by a removal the disk did
  // not keep, it puts nothing back.
  const std::string done = journal::markBytes(nonce_, journal::kDone);
  const std::string_view part = done;
  if (WriteResult w = journalFile_->write(journal::kMarkAt, std::span(&part, 1)); !w) return w;
  return journalFile_->sync();
}

WriteResult Commit::failed(WriteResult failure) {
  done_ = true;
  refusal_ = failure;  // nothing more is written through this commit
  // A journal taken back by another copy of the program: its steps were put back there, maybe
  // under that copy's own saves since; nothing more is touched here.
  // One there but not read as its own stays for the next start.
  if (journaled_ > 0 && !ownJournal()) {
    putBackFailed_ = journalPresent(journal_);
    if (journalFile_) journalFile_->close();
    return failure;
  }
  // Nothing journaled is nothing written: nothing to put back.
  WriteResult back = journaled_ > 0 ? journal::putBack(std::span(steps_).first(journaled_)) : WriteResult{};
  // Put back, the journal is made harmless before it goes. One whose mark the disk did not confirm
  // stays under its name: the next save (a lone one included) or start writes the mark again and
  // flushes it before anything else, then removes it.
  if (back && journaled_ > 0)
    if (WriteResult w = markDone(); !w) {
      journalFile_->close();
      journal::keepUnconfirmed(journal_, nonce_, 5);
      return failure;
    }
  // A journal begun but not whole guards no write: removed all the same.
  if (back && journalMade_) {
    journalFile_->close();
    back = store::removeFile(journal_);
    // Not synced, the journal may come back after a power cut: it puts nothing back.
    if (back) (void)io::sync("", true);
  }
  if (journalFile_) journalFile_->close();
  putBackFailed_ = !back;
  return failure;
}

WriteResult Commit::keptFile(std::string_view relative) {
  // What the start's repair would refuse is never written: a cut would leave it half. The journal
  // names each file as the repair reads it ("Propos/Animaux/Boucles.fic").
  // Nor is anything made on what could not be read in the same action.
  if (const WriteResult f = readFailedInThisAction(); !f)
    return WriteResult::failure(f.file(), UnreadFileError);
  const std::string name = shownPath(relative);
  if (checked_.contains(name)) return {};
  if (!isKeptFile(name)) return WriteResult::failure(relative, EPERM);
  // Nothing replaces what could not be read.
  if (!readFailure(name)) return WriteResult::failure(relative, UnreadFileError);
  checked_.insert(name);
  return {};
}

WriteResult Commit::knowLength(const SlotFile& file) {
  const std::string name = shownPath(file.relative());
  if (lengthKept_.contains(name)) return {};
  if (WriteResult w = keptFile(name); !w) return w;
  const std::optional<std::uint64_t> size = io::sizeOfFile(name);
  // Its last sector, which a record appended shares with the last bytes the file held: kept with
  // its length, so that appending needs no more of the journal.
  const std::uint64_t tail = size.value_or(0) / kKeptSector * kKeptSector;
  std::string tailBytes;
  if (size && tail < *size)
    if (const int error = io::readRange(name, tail, *size, tailBytes); error != 0)
      return WriteResult::failure(file.relative(), error);
  lengthKept_.insert(name);
  steps_.push_back({Step::Kind::Length, name, size.has_value(), size.value_or(0), {}});
  sizes_.emplace_back(name, size.value_or(0));
  if (!size) absent_.insert(name);  // a write makes it: its folder's names change
  if (!tailBytes.empty()) {
    bytesKept_.insert({name, tail});
    steps_.push_back({Step::Kind::Bytes, name, true, tail, std::move(tailBytes)});
  }
  return {};
}

WriteResult Commit::before(const SlotFile& file, std::int32_t first, std::int32_t count) {
  if (WriteResult w = knowLength(file); !w) return w;
  const std::string name = shownPath(file.relative());
  std::uint64_t sizeBefore = 0;
  for (const auto& [known, size] : sizes_)
    if (known == name) sizeBefore = size;
  const std::uint64_t length = file.slotLength();
  for (std::int32_t slot = first; slot < first + count; ++slot) {
    const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * length;
    // Old bytes that cannot be read cannot be put back: nothing is written over them. Each slot
    // the file held is read once as a record (marked among the sectors kept by its top bit).
    if (const std::pair<std::string, std::uint64_t> read{name, start | kSlotRead};
        start < sizeBefore && !bytesKept_.contains(read)) {
      int error = 0;
      (void)file.read(slot, &error);
      if (error != 0) return WriteResult::failure(file.relative(), error);
      bytesKept_.insert(read);
    }
    // The sectors the slot lies in, as far as the file went (a slot appended shares its first
    // sector with the file's last bytes): those not kept yet, in one step.
    std::uint64_t from = start / kKeptSector * kKeptSector;
    const std::uint64_t to =
        std::min((start + length + kKeptSector - 1) / kKeptSector * kKeptSector, sizeBefore);
    while (from < to && bytesKept_.contains({name, from})) from += kKeptSector;
    std::uint64_t upTo = from;
    while (upTo < to && !bytesKept_.contains({name, upTo})) upTo += kKeptSector;
    upTo = std::min(upTo, to);
    if (from >= upTo) continue;
    std::string bytes;
    if (const int error = io::readRange(name, from, upTo, bytes); error != 0)
      return WriteResult::failure(file.relative(), error);
    for (std::uint64_t s = from; s < upTo; s += kKeptSector) bytesKept_.insert({name, s});
    steps_.push_back({Step::Kind::Bytes, name, true, from, std::move(bytes)});
  }
  return {};
}

WriteResult Commit::beforeWhole(std::string_view relative) {
  const std::string name = shownPath(relative);
  if (wholeKept_.contains(name)) return {};
  if (WriteResult w = keptFile(name); !w) return WriteResult::failure(relative, w.error());
  std::optional<std::string> bytes = readFile(name);
  std::error_code ec;
  if (!bytes && fs::exists(fs::symlink_status(pathOf(name), ec)))
    return WriteResult::failure(relative, fs::is_directory(pathOf(name), ec) ? EISDIR : EACCES);
  wholeKept_.insert(name);
  // Its bytes moved into the step: a large file is held once.
  const bool existed = bytes.has_value();
  steps_.push_back({Step::Kind::Whole, name, existed, 0, existed ? std::move(*bytes) : std::string()});
  return {};
}

void Commit::keepAhead(const std::vector<std::string>& wholeFiles) {
  if (!refused()) return;
  for (const std::string& relative : wholeFiles)
    (void)beforeWhole(relative);  // one that cannot be read: its own write says the failure
}

WriteResult Commit::journalSteps() {
  // A write kept ahead needs no new piece, yet writes only while the journal is its own.
  if (WriteResult w = stillOwned(); !w) return w;
  if (steps_.size() == journaled_) return {};
  if (nameAsked_ && !ownJournal()) return WriteResult::failure(journal_, JournalGoneError);
  const bool first = journaled_ == 0;
  if (first) {
    // What the save is goes first: the start that takes it back says it.
    std::string what = what_;
    if (saveContext()) {
      const std::string context = saveContext()();
      if (!context.empty()) what = what.empty() ? context : what + ", " + context;
    }
    if (!what.empty()) steps_.insert(steps_.begin(), Step{Step::Kind::Note, "", true, 0, std::move(what)});
    journalFile_ = std::make_unique<io::JournalFile>();
    // Never over a file there: one this commit did not make is never removed by it.
    if (WriteResult w = journalFile_->make(journal_); !w) return w;
    journalMade_ = true;
  }
  // Its number, which its name bears and every piece's sums cover: an earlier journal's bytes
  // left in the blocks this one takes never read as this one's. The head counts no piece yet.
  const std::string head = first ? journal::head(nonce_, 0) : std::string();
  const journal::Piece piece = journal::piece(std::span(steps_).subspan(journaled_), nonce_);
  std::vector<std::string_view> parts;
  parts.reserve(piece.parts.size() + 2);
  if (first) parts.emplace_back(head);
  parts.emplace_back(piece.line);
  parts.insert(parts.end(), piece.parts.begin(), piece.parts.end());
  // A piece after the first begins a sector of its own: a write torn by a power cut never spoils
  // the end of a piece counted before it (what lies between them is no piece's).
  const std::uint64_t at =
      first ? 0 : (journalSize_ + journal::kSector - 1) / journal::kSector * journal::kSector;
  // The piece and, the first time, the journal's name in the data folder reach the disk; then the
  // head counts it, and that reaches the disk, before any data write it guards. A flush that fails
  // fails the save before that write.
  if (WriteResult w = journalFile_->write(at, parts); !w) return w;
  io::countJournalPiece();
  if (WriteResult w = journalFile_->sync(); !w) return w;
  if (first)
    if (WriteResult w = io::sync("", true); !w) return w;
  journalSize_ = at + head.size() + piece.size();
  const std::string count = journal::countBytes(nonce_, pieces_ + 1);
  const std::string_view countPart = count;
  if (WriteResult w = journalFile_->write(journal::kCountAt, std::span(&countPart, 1)); !w) return w;
  if (WriteResult w = journalFile_->sync(); !w) return w;
  ++pieces_;
  journaled_ = steps_.size();
  return {};
}

void Commit::keepAhead(const SlotFile& file, const std::vector<std::int32_t>& slots) {
  if (!refused()) return;
  if (!knowLength(file)) return;  // its own write says the failure
  for (const std::int32_t slot : slots)
    if (slot >= 1) (void)before(file, slot, 1);
}

WriteResult Commit::write(const SlotFile& file, std::int32_t slot, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (slot < 1 || file.slotLength() == 0) return failed(WriteResult::failure(file.relative(), EINVAL));
  // Cut to the slot, the record would be saved other than it is.
  if (bytes.size() > file.slotLength()) return failed(WriteResult::failure(file.relative(), EMSGSIZE));
  if (WriteResult w = before(file, slot, 1); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(shownPath(file.relative()));
  if (absent_.contains(shownPath(file.relative()))) renamed_.insert(folderOf(file.relative()));
  if (WriteResult w = CommitKey::writeUnsynced(file, slot, bytes); !w) return failed(w);
  return {};
}

WriteResult Commit::write(const SlotFile& file, std::int32_t slot, const SlotBytes& bytes) {
  return write(file, slot, CommitKey::bytesOf(bytes));
}

template <class Bytes>
WriteResult Commit::writeEach(const SlotFile& file,
                              const std::vector<std::pair<std::int32_t, Bytes>>& slots) {
  std::vector<std::int32_t> numbers;
  numbers.reserve(slots.size());
  for (const auto& [n, bytes] : slots) numbers.push_back(n);
  keepAhead(file, numbers);
  if (WriteResult r = refused(); !r) return r;
  // The journal's name asked once for them all: each write below adds no piece (all kept ahead).
  if (WriteResult w = stillOwned(); !w) return failed(w);
  nameAsked_ = journaled_ > 0;
  for (const auto& [n, bytes] : slots)
    if (WriteResult w = write(file, n, bytes); !w) {
      nameAsked_ = false;
      return w;
    }
  nameAsked_ = false;
  return refused();
}

WriteResult Commit::writeSlots(const SlotFile& file,
                               const std::vector<std::pair<std::int32_t, SlotBytes>>& slots) {
  return writeEach(file, slots);
}

WriteResult Commit::writeSlots(const SlotFile& file,
                               const std::vector<std::pair<std::int32_t, std::string>>& slots) {
  return writeEach(file, slots);
}

WriteResult Commit::cut(const SlotFile& file, std::int32_t slots) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = knowLength(file); !w) return failed(w);
  const std::uint64_t keep = static_cast<std::uint64_t>(std::max(slots, 0)) * file.slotLength();
  const std::optional<std::uint64_t> size = io::sizeOfFile(file.relative());
  if (!size || *size <= keep) return {};
  // The tail cut off, kept as bytes (its slots' first bytes kept earlier win).
  const std::int32_t from = slots + 1;
  const std::int32_t count = file.slotCount() - slots;
  if (WriteResult w = before(file, from, count); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(shownPath(file.relative()));
  if (WriteResult w = io::truncateTo(file.relative(), keep); !w) return failed(w);
  return {};
}

WriteResult Commit::replaceFile(std::string_view relative, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = beforeWhole(relative); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  // Rewritten in place, neither the file nor its folder synced now: finish() does, once for the
  // whole save, and until then the journal holds the old bytes. A file the save makes changes its
  // folder's names.
  touched_.insert(shownPath(relative));
  if (!fileExists(relative)) renamed_.insert(folderOf(relative));
  if (WriteResult w = io::overwrite(relative, bytes); !w) return failed(w);
  return {};
}

WriteResult Commit::writeCounter(std::string_view relative, std::int32_t count) {
  return replaceFile(relative, std::to_string(count) + "\r\n");
}

WriteResult Commit::writeCounters(const std::vector<CounterUpdate>& counters) {
  if (WriteResult r = refused(); !r) return r;
  for (const CounterUpdate& c : counters) (void)beforeWhole(c.file);
  for (const CounterUpdate& c : counters)
    if (WriteResult w = writeCounter(c.file, c.count); !w) return w;
  return {};
}

WriteResult Commit::writeValues(std::string_view relative, const std::vector<Value>& values) {
  return replaceFile(relative, formatValueLine(values));
}

WriteResult Commit::removeFile(std::string_view relative) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = beforeWhole(relative); !w) return failed(w);
  if (!fileExists(relative)) return {};
  if (WriteResult w = journalSteps(); !w) return failed(w);
  renamed_.insert(folderOf(relative));
  if (WriteResult w = store::removeFile(relative); !w) return failed(w);
  return {};
}

WriteResult Commit::makeFolder(std::string_view relative) { return makeFolders({std::string(relative)}); }

WriteResult Commit::makeFolders(const std::vector<std::string>& folders) {
  if (WriteResult r = refused(); !r) return r;
  // Each missing folder from the top down, kept before it is made (in one journal write for all
  // of them): taken back, it is removed again.
  std::error_code ec;
  std::vector<std::string> missing;
  for (const std::string& folder : folders) {
    std::vector<std::string> above;
    for (std::string f = shownPath(folder); !f.empty() && !fs::is_directory(pathOf(f), ec); f = folderOf(f))
      above.push_back(f);
    for (auto f = above.rbegin(); f != above.rend(); ++f)
      if (std::find(missing.begin(), missing.end(), *f) == missing.end()) missing.push_back(*f);
  }
  if (missing.empty()) return {};
  for (const std::string& f : missing) {
    if (!isKeptFolder(f)) return failed(WriteResult::failure(f, EPERM));
    steps_.push_back({Step::Kind::Folder, f, false, 0, {}});
  }
  if (WriteResult w = journalSteps(); !w) return failed(w);
  for (const std::string& f : missing) {
    if (WriteResult w = io::makeFolder(f); !w) return failed(w);
    renamed_.insert(folderOf(f));
    renamed_.insert(f);
  }
  return {};
}

WriteResult Commit::cancel() {
  if (!open_ || done_) return {};
  (void)failed(WriteResult::failure(journal_, ECANCELED));
  return putBackFailed_ ? WriteResult::failure(journal_, EIO) : WriteResult{};
}

WriteResult Commit::finish() {
  if (!refusal_.ok()) return refusal_;
  if (done_) return {};
  // A read that failed while the save was being made (after its first write) undoes it whole.
  if (const WriteResult f = readFailedInThisAction(); !f)
    return failed(WriteResult::failure(f.file(), UnreadFileError));
  // Every file written, then every folder whose names the save changed (the deepest first, so
  // that a folder the save made is named in its parent once its own names are on the disk).
  for (const std::string& f : touched_)
    if (WriteResult w = io::sync(f, false); !w) return failed(w);
  for (auto f = renamed_.rbegin(); f != renamed_.rend(); ++f)
    if (WriteResult w = io::sync(*f, true); !w) return failed(w);
  if (journaled_ > 0) {
    // Its own journal, or the save is not made: one taken back elsewhere put its writes back.
    if (WriteResult w = stillOwned(); !w) return failed(w);
    // The commit point: once the journal says so on the disk, the next start keeps the save.
    const std::string done = journal::markBytes(nonce_, journal::kDone);
    const std::string_view part = done;
    if (WriteResult w = journalFile_->write(journal::kMarkAt, std::span(&part, 1)); !w) return failed(w);
    // Written, the save is made. Its mark not confirmed by the disk, the journal stays under its
    // name, and the next save of any kind (or the next start) writes the mark again and flushes it
    // before anything else, then removes it: a journal that comes back never counts its pieces
    // over a later save. Said now: a power cut before then could still have the save taken back.
    const WriteResult marked = journalFile_->sync();
    journalFile_->close();
    if (!marked) {
      journal::keepUnconfirmed(journal_, nonce_, 5);
      if (unsureTeller()) unsureTeller()(marked);
    } else {
      // Its name need not reach the disk: a journal that comes back puts nothing back, and the
      // next save or start removes it. One that cannot be removed now stays, guarding nothing.
      (void)store::removeFile(journal_);
    }
  }
  done_ = true;
  // The save is made: the next one may open while this one is still in scope.
  commitOpen() = false;
  open_ = false;
  return {};
}

}  // namespace store

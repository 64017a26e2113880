#pragma once
// The few operations store::Commit (store/commit.h) builds a save on, through the same fault hook
// as every write of store/files.h. Private to store/: a save elsewhere writes through a commit, or
// replaces one whole file (store/files.h), and so never forgets the journal. Only store/'s sources
// and the tests include it; the build refuses it elsewhere (TELMARO_STORE_INSIDE is defined for
// store/'s library and its tests only), and tools/check_bytes.py refuses its name elsewhere.
#if !defined(TELMARO_STORE_INSIDE)
#error "store/io.h is private to store/: a save writes through store::Commit (store/commit.h)"
#endif

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "store/files.h"

namespace store::io {

// Writes `bytes` at byte `at` of an existing file (made when `create`), not synced.
WriteResult writeAt(std::string_view relative, std::uint64_t at, std::string_view bytes, bool create = false);
// Rewrites a whole file in place (made when missing, cut to the new length), not synced: the
// commit's journal holds its old bytes until the commit syncs it.
WriteResult overwrite(std::string_view relative, std::string_view bytes);
// Makes one folder (its parent must be there), not synced; ok when it is there.
WriteResult makeFolder(std::string_view relative);
// Removes a folder when it is empty (one that is missing or holds something is left): not synced.
WriteResult removeEmptyFolder(std::string_view relative);
// Replaces a whole file as replaceFile does, but neither the new file nor its folder is synced:
// the commit syncs both at its end, and until then its journal holds the old bytes.
WriteResult replaceUnsynced(std::string_view relative, std::string_view bytes);
// Replaces a whole file as replaceFile does, synced with its folder; a folder's sync that fails is
// this write's failure (naming the folder), never said elsewhere: the journal's put-back, which
// must not be believed done on a disk that did not confirm it.
WriteResult replaceConfirmed(std::string_view relative, std::string_view bytes);
// Shortens a file to `size` bytes when it holds more (not synced).
WriteResult truncateTo(std::string_view relative, std::uint64_t size);
// The size of a regular file; nullopt when there is none.
std::optional<std::uint64_t> sizeOfFile(std::string_view relative);
// Flushes a file (a missing one is nothing to flush) or a folder ("" for the data root) to the disk.
WriteResult sync(std::string_view relative, bool folder);
// Counts a piece written to a save's journal (store::operationCounts).
void countJournalPiece();
// Renames a file or folder of the data tree (not synced).
WriteResult rename(std::string_view from, std::string_view to);

// A save's journal, open for the commit's life: every write to it goes through this descriptor, and
// whether the journal's name still holds it (no other copy of the program took it back) is asked
// of the system, never read from its bytes.
class JournalFile {
 public:
  JournalFile() = default;
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;
  ~JournalFile() { close(); }
  // Makes the journal `relative` (never over a file there, never through a link) and keeps it open.
  WriteResult make(std::string_view relative);
  bool open() const { return fd_ >= 0; }
  // Writes `parts` one after the other from byte `at` (not synced).
  WriteResult write(std::uint64_t at, std::span<const std::string_view> parts);
  WriteResult sync();
  // Whether the file is still the one the journal's name holds (not removed, not replaced): one
  // look at the name.
  bool stillNamed() const;
  void close();

 private:
  int fd_ = -1;
  std::string relative_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// Opens an existing journal for writing in place, never through a link (a symbolic one, or a name
// the file shares with another) nor waiting on a fifo, and flushes its data: the start's repair
// writes its count or its mark.
WriteResult writeInPlace(std::string_view relative, std::uint64_t at, std::string_view bytes);
// Cuts an existing regular file of one name to nothing and syncs it (never through a link).
WriteResult emptyAndSync(std::string_view relative);
// What stands under a journal's name, read without following a link or waiting on a fifo.
struct JournalBytes {
  std::optional<std::string> bytes;  // nullopt: see `linked` and `error`
  bool linked = false;               // anything but a regular file of one name (a link, a fifo, a folder)
  int error = 0;                     // it could not be read (a short read its length does not explain: EIO)
};
JournalBytes readJournalFile(std::string_view relative);
// Its first `most` bytes, the same way; nullopt for anything else or when they cannot be read.
std::optional<std::string> readRegularHead(std::string_view relative, std::size_t most);
// Old bytes [from, to) of a file a commit is about to write in place: 0, or the error number (a
// short read the file's length does not explain is EIO).
int readRange(std::string_view relative, std::uint64_t from, std::uint64_t to, std::string& out);

}  // namespace store::io

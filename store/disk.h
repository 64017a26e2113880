#pragma once
// The system's file calls the store's writes are made of, and the hook they pass through: the tests'
// faults and simulated power cuts (store/files.h, "fault injection") fall there. Private to store/:
// only store/'s sources include it (TELMARO_STORE_INSIDE is defined for store/'s library and its
// tests only).
#if !defined(TELMARO_STORE_INSIDE)
#error "store/disk.h is private to store/"
#endif

#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace store::disk {

inline std::filesystem::path fromUtf8(std::string_view s) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

inline std::string toUtf8(const std::filesystem::path& p) {
  std::u8string u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

// A file descriptor closed on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  bool close() {
    if (fd_ < 0) return true;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }

 private:
  int fd_;
};

// ---- through the hook (store/disk_faults.cpp) ----------------------------------------------
// Each fails as the armed fault says, and after a power cut fails with the cut's error.
int openForWriting(const std::filesystem::path& path, int flags);
ssize_t writeSome(int fd, const char* data, std::size_t length, off_t at);
// The same for bytes in several places, written one after the other (one write of the disk).
ssize_t writeSomeParts(int fd, const iovec* parts, int count, off_t at);
int syncFile(int fd, const std::filesystem::path& path);
// The same for a file's data alone (and its length): what a file written in place needs.
int syncData(int fd, const std::filesystem::path& path);
int renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes one folder (its parent there): 0, or the system's error number.
int makeFolderAt(const std::filesystem::path& path);
// The one place a file or folder is flushed to the disk (no fault of its own; nothing after a cut).
int flushToDisk(int fd, const std::filesystem::path& path, bool dataOnly = false);
// After a cut nothing reaches the disk any more, the putting back of old bytes included.
bool cutOff();
int cutError();  // what every write gives after the cut
// A write, rename or removal went through (where a cut can fall); a removal or cut short.
void stepDone();
void removalDone();
// The store is about to take a name from a file (removed, renamed over): its blocks are freed.
void noteGoing(const std::filesystem::path& path);
// The Nth slot read one by one fails (Fault::Read): true, with the error in `error`.
bool slotReadFails(int* error);
// The Nth file asked to be removed stays (Fault::Remove): true, with the error in `error`.
bool removalFails(int* error);
// Reads up to `length` bytes at `at` as pread does (-1 with errno, or the bytes read); a bad block
// of the tests' failing-read disk (injectBadBlock) gives the bytes before it, then fails with EIO.
ssize_t readSome(int fd, char* out, std::size_t length, off_t at);
// Every block is read again (clearFault, setRoot).
void mendBadBlocks();
// A piece was written to a save's journal.
void noteJournalPiece();
// Whether a data root was set (setRoot): a power cut that puts a tree back follows no other.
bool rootWasSet();

// ---- the file calls (store/files.cpp) -------------------------------------------------------
// Writes every byte, asking again for the rest after a short write. 0, or the error number.
int writeAll(int fd, std::string_view bytes, off_t at);
// The same for `parts`, one after the other, without joining them first.
int writeAllParts(int fd, std::span<const std::string_view> parts, off_t at);
// The same without the fault hook, for putting old bytes back after a failed write.
void writeBack(int fd, std::string_view bytes, off_t at);
// What a read got: `got` bytes, and the system's error (0: none) when it stopped before `length`
// for any reason but the end of the file. A read that ends early while the file holds more bytes
// there is a read error (EIO): fewer bytes are never taken for the file's end.
struct ReadResult {
  std::size_t got = 0;
  int error = 0;
  bool ok() const { return error == 0; }
};
// Reads up to `length` bytes at `at`; fewer at the end of the file, or up to a read error.
ReadResult readAt(int fd, char* out, std::size_t length, off_t at);
std::uint64_t sizeOf(int fd);

}  // namespace store::disk

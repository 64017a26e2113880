// The few operations a commit builds a save on (store/io.h).
#include "store/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "store/disk.h"

namespace fs = std::filesystem;

namespace store {

using namespace disk;

namespace io {

// Without `create`, a missing file is a failure (ENOENT). Nothing is shortened: bytes past the
// written range stay as they were. Nothing is synced here either, so a caller that needs the bytes
// on disk calls sync() afterwards.
WriteResult writeAt(std::string_view relative, std::uint64_t at, std::string_view bytes, bool create) {
  Fd fd(openForWriting(pathOf(relative), create ? O_RDWR | O_CREAT : O_RDWR));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  // Closed by hand because some file systems report a delayed write error only at close.
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

// The file is rewritten under its own name, with no temporary copy, so a failure midway can leave
// new bytes followed by old ones: the old content must have been kept beforehand.
WriteResult overwrite(std::string_view relative, std::string_view bytes) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  Fd fd(openForWriting(p, O_RDWR | O_CREAT));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, 0); error != 0)
    return WriteResult::failure(relative, error);
  // Writing 4 bytes over a 10-byte file leaves 6 old ones at the end; they are cut off here, after
  // the new bytes are in.
  if (sizeOf(fd.get()) > bytes.size()) {
    if (cutOff()) return WriteResult::failure(relative, cutError());
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
      return WriteResult::failure(relative, errno);
    removalDone();
  }
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult makeFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return {};
  if (const int error = makeFolderAt(p); error != 0) return WriteResult::failure(relative, error);
  // Success is returned only once a folder is seen under the name.
  if (!fs::is_directory(p, ec)) return WriteResult::failure(relative, ENOTDIR);
  return {};
}

WriteResult removeEmptyFolder(std::string_view relative) {
  if (cutOff()) return WriteResult::failure(relative, cutError());
  const fs::path p = pathOf(relative);
  if (::rmdir(p.c_str()) == 0) {
    removalDone();
    return {};
  }
  // A folder already gone, holding something, or replaced by a file counts as done, so taking a
  // save back can be repeated. POSIX lets a system report a folder that isn't empty with either
  // ENOTEMPTY or EEXIST.
  if (errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) return {};
  return WriteResult::failure(relative, errno);
}

WriteResult truncateTo(std::string_view relative, std::uint64_t size) {
  if (cutOff()) return WriteResult::failure(relative, cutError());
  Fd fd(::open(pathOf(relative).c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  // Only ever shortens, since ftruncate would pad a shorter file with zeros: asked for 200, a
  // 300-byte file becomes 200 and a 150-byte one stays 150.
  if (sizeOf(fd.get()) <= size) return {};
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return WriteResult::failure(relative, errno);
  removalDone();
  return {};
}

// Empty for a folder, a missing file or a failed stat alike, so an empty result alone does not
// prove the name is free.
std::optional<std::uint64_t> sizeOfFile(std::string_view relative) {
  struct stat st {};
  if (::stat(pathOf(relative).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// Flushing works on the file, not on the descriptor that wrote it, so one call here covers earlier
// writes made through descriptors since closed. With `folder`, it is the names in it that are
// flushed.
WriteResult sync(std::string_view relative, bool folder) {
  const fs::path p = pathOf(relative);
  Fd fd(folder ? ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
               : ::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  // A missing file (or one under a file) is nothing to flush.
  if (!fd.ok())
    return (errno == ENOENT || errno == ENOTDIR) && !folder ? WriteResult{}
                                                            : WriteResult::failure(relative, errno);
  if (syncFile(fd.get(), p) != 0) return WriteResult::failure(relative, errno);
  return {};
}

// Neither folder is synced here, and a failure names `from`.
WriteResult rename(std::string_view from, std::string_view to) {
  if (renameFile(pathOf(from), pathOf(to)) != 0) return WriteResult::failure(from, errno);
  return {};
}

void countJournalPiece() { noteJournalPiece(); }

WriteResult JournalFile::make(std::string_view relative) {
  close();
  relative_ = std::string(relative);
  // O_EXCL refuses any name already taken, even by a dangling link, so a journal left there is
  // never overwritten.
  fd_ = openForWriting(pathOf(relative), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd_ < 0) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult JournalFile::write(std::uint64_t at, std::span<const std::string_view> parts) {
  if (fd_ < 0) return WriteResult::failure(relative_, EBADF);
  if (const int error = writeAllParts(fd_, parts, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative_, error);
  return {};
}

// This covers the journal's bytes; its name lasts only once the folder holding it is synced too.
WriteResult JournalFile::sync() {
  if (fd_ < 0) return WriteResult::failure(relative_, EBADF);
  if (syncFile(fd_, pathOf(relative_)) != 0) return WriteResult::failure(relative_, errno);
  return {};
}

bool JournalFile::stillNamed() const {
  if (fd_ < 0) return false;
  struct stat mine {
  }, named{};
  if (::fstat(fd_, &mine) != 0 || mine.st_nlink == 0) return false;
  if (::lstat(pathOf(relative_).c_str(), &named) != 0) return false;
  // Device and inode together identify a file, and the inode cannot be reused while fd_ holds it
  // open. Another file put under the same name therefore never matches.
  return named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
}

void JournalFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

WriteResult writeInPlace(std::string_view relative, std::uint64_t at, std::string_view bytes) {
  Fd fd(openForWriting(pathOf(relative), O_RDWR | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  struct stat st {};
  // Checked on the open descriptor, so the file examined is the very one written.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return WriteResult::failure(relative, EINVAL);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  if (syncFile(fd.get(), pathOf(relative)) != 0) return WriteResult::failure(relative, errno);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult emptyAndSync(std::string_view relative) {
  Fd fd(openForWriting(pathOf(relative), O_RDWR | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return WriteResult::failure(relative, EINVAL);
  // A file already empty skips the cut but is still synced below, as an earlier cut may not have
  // reached the disk.
  if (st.st_size > 0) {
    if (cutOff()) return WriteResult::failure(relative, cutError());
    if (::ftruncate(fd.get(), 0) != 0) return WriteResult::failure(relative, errno);
    removalDone();
  }
  if (syncFile(fd.get(), pathOf(relative)) != 0) return WriteResult::failure(relative, errno);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

std::optional<std::string> readRegularHead(std::string_view relative, std::size_t most) {
  // O_NONBLOCK keeps the open from waiting for a writer when a pipe stands under the name; the
  // check below then refuses it.
  Fd fd(::open(pathOf(relative).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
  // With `most` at 64, a 500-byte file gives 64 bytes and a 20-byte one gives 20.
  std::string out(
      static_cast<std::size_t>(std::min<std::uint64_t>(most, static_cast<std::uint64_t>(st.st_size))), '\0');
  // A read that stops early yields a shorter string, not trailing zeros, so callers must check the
  // length they got.
  out.resize(readAt(fd.get(), out.data(), out.size(), 0).got);
  return out;
}

std::optional<std::string> readRegular(std::string_view relative) {
  return readRegularHead(relative, std::numeric_limits<std::size_t>::max());
}

}  // namespace io

}  // namespace store

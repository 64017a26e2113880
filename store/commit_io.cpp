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

WriteResult writeAt(std::string_view relative, std::uint64_t at, std::string_view bytes, bool create) {
  Fd fd(openForWriting(pathOf(relative), create ? O_RDWR | O_CREAT : O_RDWR));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult overwrite(std::string_view relative, std::string_view bytes) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  Fd fd(openForWriting(p, O_RDWR | O_CREAT));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, 0); error != 0)
    return WriteResult::failure(relative, error);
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
  if (errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) return {};
  return WriteResult::failure(relative, errno);
}

WriteResult truncateTo(std::string_view relative, std::uint64_t size) {
  if (cutOff()) return WriteResult::failure(relative, cutError());
  Fd fd(::open(pathOf(relative).c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (sizeOf(fd.get()) <= size) return {};
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return WriteResult::failure(relative, errno);
  removalDone();
  return {};
}

std::optional<std::uint64_t> sizeOfFile(std::string_view relative) {
  struct stat st {};
  if (::stat(pathOf(relative).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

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

WriteResult rename(std::string_view from, std::string_view to) {
  if (renameFile(pathOf(from), pathOf(to)) != 0) return WriteResult::failure(from, errno);
  return {};
}

void countJournalPiece() { noteJournalPiece(); }

WriteResult JournalFile::make(std::string_view relative) {
  close();
  relative_ = std::string(relative);
  fd_ = openForWriting(pathOf(relative), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd_ < 0) return WriteResult::failure(relative, errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    close();
    return WriteResult::failure(relative, error);
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return {};
}

WriteResult JournalFile::write(std::uint64_t at, std::span<const std::string_view> parts) {
  if (fd_ < 0) return WriteResult::failure(relative_, EBADF);
  if (const int error = writeAllParts(fd_, parts, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative_, error);
  return {};
}

WriteResult JournalFile::sync() {
  if (fd_ < 0) return WriteResult::failure(relative_, EBADF);
  // Its data alone: a piece appended changes its length, which the data's flush carries too.
  if (syncData(fd_, pathOf(relative_)) != 0) return WriteResult::failure(relative_, errno);
  return {};
}

bool JournalFile::stillNamed() const {
  if (fd_ < 0) return false;
  // Its name holding this file still (made of it, so never an inode handed out again while open).
  struct stat named {};
  if (::lstat(pathOf(relative_).c_str(), &named) != 0) return false;
  return named.st_dev == dev_ && named.st_ino == ino_;
}

void JournalFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

// A journal opened to be written in place: a regular file of one name only, else -1 (errno set).
int openOwnJournal(std::string_view relative) {
  const int fd = openForWriting(pathOf(relative), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

WriteResult writeInPlace(std::string_view relative, std::uint64_t at, std::string_view bytes) {
  Fd fd(openOwnJournal(relative));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  if (syncData(fd.get(), pathOf(relative)) != 0) return WriteResult::failure(relative, errno);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult emptyAndSync(std::string_view relative) {
  Fd fd(openOwnJournal(relative));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (sizeOf(fd.get()) > 0) {
    if (cutOff()) return WriteResult::failure(relative, cutError());
    if (::ftruncate(fd.get(), 0) != 0) return WriteResult::failure(relative, errno);
    removalDone();
  }
  if (syncFile(fd.get(), pathOf(relative)) != 0) return WriteResult::failure(relative, errno);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

namespace {

// Reads [at, at + length) of `fd` whole into `out`: 0, or the error number; fewer bytes than the
// file's length promised is EIO (a read error the system reported as an early end).
int readWhole(int fd, char* out, std::size_t length, off_t at) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = readSome(fd, out + done, length - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != 0 ? errno : EIO;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

JournalBytes readJournalFile(std::string_view relative) {
  JournalBytes r;
  Fd fd(::open(pathOf(relative).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) {
    r.linked = errno == ELOOP;
    r.error = r.linked ? 0 : (errno != 0 ? errno : EIO);
    return r;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    r.error = errno != 0 ? errno : EIO;
    return r;
  }
  // A link, a fifo, a folder, or a file another name holds too (a hard link): never played, never
  // written into.
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < 0) {
    r.linked = true;
    return r;
  }
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  if (const int error = readWhole(fd.get(), out.data(), out.size(), 0); error != 0) {
    r.error = error;
    return r;
  }
  r.bytes = std::move(out);
  return r;
}

std::optional<std::string> readRegularHead(std::string_view relative, std::size_t most) {
  Fd fd(::open(pathOf(relative).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
  std::string out(
      static_cast<std::size_t>(std::min<std::uint64_t>(most, static_cast<std::uint64_t>(st.st_size))), '\0');
  if (readWhole(fd.get(), out.data(), out.size(), 0) != 0) return std::nullopt;
  return out;
}

int readRange(std::string_view relative, std::uint64_t from, std::uint64_t to, std::string& out) {
  out.clear();
  if (to <= from) return 0;
  Fd fd(::open(pathOf(relative).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return errno != 0 ? errno : EIO;
  out.resize(static_cast<std::size_t>(to - from));
  return readWhole(fd.get(), out.data(), out.size(), static_cast<off_t>(from));
}

}  // namespace io

}  // namespace store

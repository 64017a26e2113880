#include "store/file_stamp.h"

#include <sys/stat.h>

#include <chrono>
#include <utility>

#include "store/files.h"

namespace store {

namespace {

FileStamp stampOfPath(std::string path) {
  FileStamp s;
  struct stat st {};
  const bool found = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  s.path = std::move(path);
  if (!found) return s;
  s.size = static_cast<std::int64_t>(st.st_size);
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  return s;
}

// The time of the file system's clock, in nanoseconds since the epoch.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A file modified this close to the read of its bytes may still change within the same tick.
constexpr std::int64_t SettledNs = 2'000'000'000;

}  // namespace

FileStamp FileStamp::of(std::string_view relative) { return stampOfPath(pathOf(relative).string()); }

// The clock is read before the bytes: a modification time this close to it may be shared by a
// write still to come.
StampedRead::StampedRead(std::string_view relative) : before_(FileStamp::of(relative)), readAt_(nowNs()) {}

std::optional<FileStamp> StampedRead::settled() const {
  FileStamp after = stampOfPath(before_.path);
  if (after != before_ || after.size < 0 || after.modifiedNs >= readAt_ - SettledNs) return std::nullopt;
  return after;
}

}  // namespace store

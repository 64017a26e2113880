#pragma once
// What tells that a file is as it was when something was taken from its bytes: its path, size,
// modification time and file number. A write in the same tick of the file system's clock as the
// read before it (a coarse clock, or a write a moment later) may leave all of them as they were:
// so what was read of a file modified less than two seconds before the read is not kept, and the
// next ask reads the file again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

struct FileStamp {
  std::string path;
  std::int64_t size = -1;  // -1: missing
  std::int64_t modifiedNs = 0;
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;

  // The stamp of the file at `relative` under the data root now.
  static FileStamp of(std::string_view relative);
};

// One read of a file: the stamp before it, taken when it begins, and whether what it read may be
// kept, told when it ends.
class StampedRead {
 public:
  explicit StampedRead(std::string_view relative);
  const FileStamp& before() const { return before_; }
  // After the read: the stamp what was read stays good under, or nothing when the file is missing,
  // changed during the read, or was modified too shortly before it for its time to tell a later
  // write.
  std::optional<FileStamp> settled() const;

 private:
  FileStamp before_;
  std::int64_t readAt_ = 0;
};

}  // namespace store

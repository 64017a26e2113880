#include "store/kept_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "store/files.h"
#include "store/slot_block.h"

namespace store {

namespace {

// The time of the file system's clock, in nanoseconds since the epoch.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A file modified this close to the read of its bytes may still change within the same tick.
constexpr std::int64_t SettledNs = 2'000'000'000;

}  // namespace

KeptFile::KeptFile(std::string_view relative, std::size_t slotLength)
    : relative_(relative), slotLength_(slotLength) {}

KeptFile::Stamp KeptFile::stampOf(std::string path) {
  Stamp s;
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

std::shared_ptr<const SlotBytes> KeptFile::slots() {
  const Stamp before = stampOf(pathOf(relative_).string());
  if (kept_ && before == stamp_) {
    held_ = keptHeld_;
    return kept_;
  }
  kept_.reset();
  // The clock is read before the bytes: a modification time this close to it may be shared by a
  // write still to come.
  const std::int64_t readAt = nowNs();
  const SlotFile file(relative_, slotLength_);
  auto bytes = std::make_shared<const SlotBytes>(file.readBlock(1, file.slotCount()));
  ++reads_;
  const Stamp after = stampOf(before.path);
  const std::size_t size = static_cast<std::size_t>(SlotBlock(*bytes, slotLength_).count()) * slotLength_;
  held_ = after.size < 0 ? 0 : std::min(size, static_cast<std::size_t>(after.size));
  if (after == before && after.size >= 0 && after.modifiedNs < readAt - SettledNs) {
    stamp_ = after;
    kept_ = bytes;
    keptHeld_ = held_;
  }
  return bytes;
}

void KeptFile::release() {
  kept_.reset();
  stamp_ = {};
}

}  // namespace store

/*
 * Hands out a record file's slots from memory for as long as its stamp on disk has not changed,
 * and reads the file again once it has. KeptFile::slots() takes the stamp before the bytes, and
 * held() and reads() then speak of its latest call. SlotsWhenShown compares no stamp: it reads
 * slot by slot, then turns to a single block.
 */
#include "store/kept_file.h"

#include <algorithm>
#include <utility>

#include "store/files.h"
#include "store/slot_block.h"

namespace store {

KeptFile::KeptFile(std::string_view relative, std::size_t slotLength)
    : relative_(relative), slotLength_(slotLength) {}

std::shared_ptr<const SlotBytes> KeptFile::slots() {
  const StampedRead read(relative_);
  if (kept_ && read.before() == stamp_) {
    held_ = keptHeld_;
    return kept_;
  }
  kept_.reset();
  const SlotFile file(relative_, slotLength_);
  auto bytes = std::make_shared<const SlotBytes>(file.readBlock(1, file.slotCount()));
  ++reads_;
  const std::optional<FileStamp> settled = read.settled();
  const FileStamp now = settled ? *settled : FileStamp::of(relative_);
  const std::size_t size = static_cast<std::size_t>(SlotBlock(*bytes, slotLength_).count()) * slotLength_;
  // With slots of 100 bytes and a file of 250, three slots make 300 bytes and 250 are held.
  held_ = now.size < 0 ? 0 : std::min(size, static_cast<std::size_t>(now.size));
  // The bytes of a file a read failed in are not kept: read again, it is said again.
  if (settled && readFailure(relative_)) {
    stamp_ = *settled;
    kept_ = bytes;
    keptHeld_ = held_;
  }
  return bytes;
}

bool KeptFile::current() const { return kept_ && FileStamp::of(relative_) == stamp_; }

void KeptFile::release() {
  kept_.reset();
  stamp_ = {};
}

SlotsWhenShown::SlotsWhenShown(std::string_view relative, std::size_t slotLength, std::int32_t count)
    : file_(relative, slotLength), count_(count) {}

SlotBytes SlotsWhenShown::slot(std::int32_t n) {
  if (n < 1 || n > count_) return {};
  // The 257th request reads the block; a slot asked for twice counts twice.
  if (!whole_ && ++asked_ > Few) whole_ = std::make_shared<const SlotBytes>(file_.readBlock(1, count_));
  if (!whole_) return file_.read(n);
  return slotCopy(SlotBlock(*whole_, file_.slotLength()).slot(n), file_.slotLength());
}

}  // namespace store

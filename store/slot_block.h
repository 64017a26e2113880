#pragma once
// A block of slots read at once by SlotFile::readBlock, seen slot by slot: the slots keep the
// numbers they have in their file, so a window that read slots 1..n asks for slot n as it would
// ask the file. The view does not own the bytes; they must outlive it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/slot.h"

namespace store {

class SlotBlock {
 public:
  SlotBlock() = default;
  // `bytes` holds whole slots of `slotLength` bytes, slot `first` at offset 0 (an incomplete
  // tail is not a slot).
  SlotBlock(const SlotBytes& bytes, std::size_t slotLength, std::int32_t first = 1)
      : bytes_(bytes.view()), slotLength_(slotLength), first_(first) {}

  // The number of whole slots the block holds.
  std::int32_t count() const {
    return slotLength_ == 0 ? 0 : static_cast<std::int32_t>(bytes_.size() / slotLength_);
  }
  // Whether slot `n` (numbered as in its file) lies in the block.
  bool holds(std::int32_t n) const { return n >= first_ && n - first_ < count(); }
  // The block's first `count` slots (all it holds when it holds fewer): the slots a counter names.
  SlotBlock firstSlots(std::int32_t count) const {
    SlotBlock cut = *this;
    const std::int32_t kept = count < 0 ? 0 : (count < this->count() ? count : this->count());
    cut.bytes_ = bytes_.substr(0, static_cast<std::size_t>(kept) * slotLength_);
    return cut;
  }
  // Slot `n`, numbered as in its file: slotLength bytes, or empty when the block does not hold it.
  Slot slot(std::int32_t n) const {
    if (!holds(n)) return {};
    return Slot(bytes_.substr(static_cast<std::size_t>(n - first_) * slotLength_, slotLength_));
  }

 private:
  std::string_view bytes_;
  std::size_t slotLength_ = 0;
  std::int32_t first_ = 1;
};

// Some slots of a file, copied one after the other as a reader picks them and each found again by
// its number in the file: what a window keeps of a long file of which it shows a few slots.
class PickedSlots {
 public:
  PickedSlots() = default;
  // Slots numbered 1..most may be picked.
  PickedSlots(std::size_t slotLength, std::int32_t most)
      : slotLength_(slotLength), at_(static_cast<std::size_t>(most > 0 ? most : 0) + 1, 0) {}
  // Copies in slot `n`, slotLength bytes as a SlotFile or SlotBlock hands them: a slot picked again,
  // or numbered outside 1..most, is left as it is.
  void pick(std::int32_t n, Slot slot) {
    if (holds(n) || n < 1 || static_cast<std::size_t>(n) >= at_.size()) return;
    bytes_.append(slot);
    at_[static_cast<std::size_t>(n)] = ++count_;
  }
  bool holds(std::int32_t n) const {
    return n >= 1 && static_cast<std::size_t>(n) < at_.size() && at_[static_cast<std::size_t>(n)] > 0;
  }
  // Slot `n`, or an empty slot when it was not picked.
  Slot slot(std::int32_t n) const {
    if (!holds(n)) return {};
    return SlotBlock(bytes_, slotLength_).slot(at_[static_cast<std::size_t>(n)]);
  }
  // How many slots were picked.
  std::int32_t count() const { return count_; }

 private:
  std::size_t slotLength_ = 0;
  SlotBytes bytes_;
  std::vector<std::int32_t> at_;  // by slot number: its place among the picked (1 first), 0 none
  std::int32_t count_ = 0;
};

}  // namespace store

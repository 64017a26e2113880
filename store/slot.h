#pragma once
// The bytes of the record files as the rest of the program holds them. A window gets a record's
// slot, or a block of slots, but never its bytes: it reads a slot through a column of the
// record's table (store::Column: the text of field "Name", the number of field "WorkNo") or
// decodes it whole (store::decode). The bytes themselves are private, reachable only by store/'s
// own classes and functions below, so that code outside store/ that indexes, cuts or casts a
// slot's bytes does not compile: no window reads a field at an offset of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class SlotFile;
class SlotBlock;
class SlotBytes;
class Commit;
class FieldColumn;
class WriteResult;
struct AnimalActsFile;
template <class R>
class Excerpt;
template <class R>
class RecordFile;
struct SlotPeek;  // the tests' look at the bytes (tests/unit/support/slot_peek.h)
struct LotSaveLog;
WriteResult writeLotSaveLog(const LotSaveLog& log);
std::optional<LotSaveLog> readLotSaveLog();

// One slot of a record file: the record's bytes as its file holds them (at least the record's
// length, or none), borrowed from the block or file buffer that holds them.
class Slot {
 public:
  Slot() = default;
  bool empty() const { return bytes_.empty(); }
  // Two slots holding the same bytes.
  friend bool operator==(Slot a, Slot b) { return a.bytes_ == b.bytes_; }

 private:
  explicit Slot(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes_;

  friend class SlotFile;
  friend class SlotBlock;
  friend class SlotBytes;
  friend class FieldColumn;
  friend struct AnimalActsFile;
  template <class>
  friend class Excerpt;
  template <class R>
  friend void decodeInto(R& r, Slot slot);
  friend SlotBytes slotCopy(Slot slot, std::size_t length);
  friend struct SlotPeek;
};

// Slots owned: one slot read from its file or made from a record (store::slotOf), a block of
// slots read at once (SlotFile::readBlock, seen slot by slot through store::SlotBlock), or the
// excerpts a window keeps (store::Excerpt).
class SlotBytes {
 public:
  SlotBytes() = default;
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  // The bytes of a slot appended (the slots a window keeps of many records, one after the other,
  // seen again through store::SlotBlock).
  void append(Slot slot) { bytes_.append(slot.bytes_); }
  // `length` zero bytes: a blank slot, to mark deleted (store::deletedSlot).
  static SlotBytes zeros(std::size_t length) { return SlotBytes(std::string(length, '\0')); }
  // The whole as one slot.
  Slot slot() const { return Slot(bytes_); }
  friend bool operator==(const SlotBytes& a, const SlotBytes& b) { return a.bytes_ == b.bytes_; }
  // The bytes are exactly `bytes` (a slot compared with what a record encodes to).
  friend bool operator==(const SlotBytes& a, std::string_view bytes) { return a.bytes_ == bytes; }

 private:
  explicit SlotBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;

  friend class SlotFile;
  friend class SlotBlock;
  friend class FieldColumn;
  friend class Commit;
  friend struct AnimalActsFile;
  template <class>
  friend class Excerpt;
  template <class>
  friend class RecordFile;
  template <class R>
  friend SlotBytes slotOf(const R& record);
  friend SlotBytes slotCopy(Slot slot, std::size_t length);
  friend WriteResult writeLotSaveLog(const LotSaveLog& log);  // a change of lot's journal
  friend std::optional<LotSaveLog> readLotSaveLog();
  friend struct SlotPeek;
};

// The first `length` bytes of a slot, kept (a record without its slot's padding, to patch and
// write back).
inline SlotBytes slotCopy(Slot slot, std::size_t length) {
  return SlotBytes(std::string(slot.bytes_.substr(0, length)));
}

}  // namespace store

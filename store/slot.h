#pragma once
// The bytes of the record files as the rest of the program holds them. A window gets a record's
// slot, or a block of slots, but never its bytes: it reads a slot through a column of the
// record's table (store::Column: the text of field "Name", the number of field "WorkNo") or
// decodes it whole (store::decode). The bytes themselves are private, reachable only by store/'s
// own classes and functions below, so that code outside store/ that indexes, cuts or casts a
// slot's bytes does not compile: no window reads a field at an offset of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class SlotFile;
class SlotBlock;
class SlotBytes;
class CommitKey;  // the commit's way to the bytes (store/commit_key.h, private to store/)
class FieldColumn;
class WriteResult;
struct AnimalActsFile;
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
  template <class R>
  friend void decodeInto(R& r, Slot slot);
  friend SlotBytes slotCopy(Slot slot, std::size_t length);
  friend struct SlotPeek;
};

// How the memory of a SlotBytes goes back, as it was taken (store/files.cpp).
struct GivenBackBytes {
  std::size_t mapped = 0;  // the length of the mapping of its own that holds the block (0: the heap's)
  void operator()(char* bytes) const;
};

// Slots owned: one slot read from its file or made from a record (store::slotOf), a block of
// slots read at once (SlotFile::readBlock, seen slot by slot through store::SlotBlock), or the
// slots a window copies to keep (SlotBytes::append).
//
// The bytes live in a buffer of their own rather than a std::string: a block read from its file
// is written whole by the read (SlotFile::readBlockInto), and a string would first fill the
// megabytes of a register with zeros only to have the read overwrite them. Every byte a reader
// sees has been set: by the read, by a copy, or zeroed.
class SlotBytes {
 public:
  SlotBytes() = default;
  SlotBytes(const SlotBytes& other) : SlotBytes(other.view()) {}
  SlotBytes(SlotBytes&& other) noexcept
      : data_(std::move(other.data_)),
        size_(std::exchange(other.size_, 0)),
        room_(std::exchange(other.room_, 0)) {}
  SlotBytes& operator=(const SlotBytes& other) {
    if (this != &other) {
      size_ = 0;
      appendBytes(other.view());
    }
    return *this;
  }
  SlotBytes& operator=(SlotBytes&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
    return *this;
  }
  ~SlotBytes() = default;

  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  void reserve(std::size_t bytes) {
    if (bytes > room_) moveTo(bytes);
  }
  // The bytes of a slot appended (the slots a window keeps of many records, one after the other,
  // seen again through store::SlotBlock).
  void append(Slot slot) { appendBytes(slot.bytes_); }
  // `length` zero bytes: a blank slot, to mark deleted (store::deletedSlot).
  static SlotBytes zeros(std::size_t length) {
    SlotBytes z;
    z.data_ = takeBytes(length);
    if (length > 0) std::memset(z.data_.get(), 0, length);
    z.size_ = z.room_ = length;
    return z;
  }
  // The whole as one slot.
  Slot slot() const { return Slot(view()); }
  friend bool operator==(const SlotBytes& a, const SlotBytes& b) { return a.view() == b.view(); }
  // The bytes are exactly `bytes` (a slot compared with what a record encodes to).
  friend bool operator==(const SlotBytes& a, std::string_view bytes) { return a.view() == bytes; }

 private:
  explicit SlotBytes(std::string_view bytes) { appendBytes(bytes); }
  std::string_view view() const { return {data_.get(), size_}; }
  char* data() { return data_.get(); }
  void appendBytes(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > room_ - size_) moveTo(std::max(size_ + bytes.size(), 2 * room_));
    std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  // Room for `bytes` bytes, the bytes held kept.
  void moveTo(std::size_t bytes) {
    Bytes moved = takeBytes(bytes);
    if (size_ > 0) std::memcpy(moved.get(), data_.get(), size_);
    data_ = std::move(moved);
    room_ = bytes;
  }
  // `bytes` bytes whose values are left unset, the room reused when there is enough: the caller
  // sets every one of them before anyone reads them (SlotFile::readBlockInto).
  char* overwrittenWhole(std::size_t bytes) {
    if (bytes > room_) {
      data_.reset();
      data_ = takeBytes(bytes, true);  // not zeroed
      room_ = bytes;
    }
    size_ = bytes;
    return data_.get();
  }

  using GiveBack = GivenBackBytes;
  using Bytes = std::unique_ptr<char[], GiveBack>;
  // `bytes` bytes of memory, their values unset; a block read whole from its file (`read`) of
  // several megabytes is a mapping of the program's own, in huge pages, kept once given back for
  // the next one until the program rests (base/mapped_blocks.h).
  static Bytes takeBytes(std::size_t bytes, bool read = false);

  Bytes data_;
  std::size_t size_ = 0;  // the bytes held, all of them set
  std::size_t room_ = 0;  // the buffer's length

  friend class SlotFile;
  friend class SlotBlock;
  friend class FieldColumn;
  friend class CommitKey;
  friend struct AnimalActsFile;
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
inline SlotBytes slotCopy(Slot slot, std::size_t length) { return SlotBytes(slot.bytes_.substr(0, length)); }

}  // namespace store

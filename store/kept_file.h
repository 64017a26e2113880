#pragma once
// The slots of a record file kept in memory from one read to the next while the file is unchanged
// on disk: a window that sorts or searches its register again reads the bytes of its last load
// instead of the whole file.
//
// A file is unchanged while its store::FileStamp is the one it had when its bytes were read; the
// bytes of a file modified less than two seconds before they were read are not kept, nor those of a
// file a read failed in (store::readFailure): each read of it says so again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/file_stamp.h"
#include "store/files.h"
#include "store/slot.h"

namespace store {

class KeptFile {
 public:
  KeptFile(std::string_view relative, std::size_t slotLength);

  // Every slot the file holds, slot 1 at offset 0, an incomplete last slot padded with zeros
  // (empty for a missing file): the bytes kept while the file is unchanged, else read again.
  std::shared_ptr<const SlotBytes> slots();
  // How many of the bytes of the last slots() the file held: fewer than their size only when the
  // end of the file cuts its last slot short.
  std::size_t held() const { return held_; }
  // How many times slots() read the file: what a window made of its bytes holds while this count
  // is the same.
  std::uint64_t reads() const { return reads_; }
  // Whether bytes are kept and the file is still as they were read: slots() would not read it.
  bool current() const;
  // Forgets the bytes kept: the next slots() reads the file.
  void release();

  const std::string& relative() const { return relative_; }
  std::size_t slotLength() const { return slotLength_; }

 private:
  std::string relative_;
  std::size_t slotLength_;
  FileStamp stamp_;                        // of the bytes kept
  std::shared_ptr<const SlotBytes> kept_;  // null: nothing kept
  std::size_t keptHeld_ = 0;
  std::size_t held_ = 0;
  std::uint64_t reads_ = 0;
};

// The slots of a record file a window shows, read when it first shows them: one at a time for the
// few rows in view, the file's first `count` slots at once when it has asked for more than a few
// hundred (a printout, a look through every row). A window of thousands of rows that shows forty
// reads forty slots, instead of taking memory for the whole file at its opening. What is read is
// the file as it is then: the window reloads when its file changed (store::FileStamp).
class SlotsWhenShown {
 public:
  SlotsWhenShown(std::string_view relative, std::size_t slotLength, std::int32_t count);
  // Slot n (1..count) as the file holds it, zeros past its end; empty outside 1..count.
  SlotBytes slot(std::int32_t n);

 private:
  static constexpr int Few = 256;
  SlotFile file_;
  std::int32_t count_;
  int asked_ = 0;
  std::shared_ptr<const SlotBytes> whole_;  // once more than Few were asked for
};

}  // namespace store

#pragma once
// The slots of a record file kept in memory from one read to the next while the file is unchanged
// on disk: a window that sorts or searches its register again reads the bytes of its last load
// instead of the whole file.
//
// A file is unchanged while its store::FileStamp is the one it had when its bytes were read; the
// bytes of a file modified less than two seconds before they were read are not kept.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/file_stamp.h"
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

}  // namespace store

#pragma once
// Taking a save of several writes back when one of its later writes fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/files.h"

namespace store {

// What a save has written so far, kept before each write, so that a later write that fails puts
// the files back as they were: rewritten slots get their old bytes, appended records are taken
// back with their counter, and a file the save created is removed. A power cut leaves nothing to
// put back with: what was written stays, each counter naming only records written before it.
// The writers that take an `Undo*` keep there what each of their writes replaces.
class Undo {
 public:
  // Before slot `slot` of `file` is rewritten (or first written).
  void keep(const SlotFile& file, std::int32_t slot);
  // Before slots `file` holds whole are rewritten together, with their bytes as they are now:
  // put back together in one pass.
  void keepSlots(const SlotFile& file, std::vector<std::pair<std::int32_t, std::string>> before);
  void keepSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& before);
  // Before a record is appended to `records`, counted by `counter`.
  void keepAppend(const SlotFile& records, std::string_view counter);
  // Puts everything back, the last write first; the first put-back that fails is returned.
  WriteResult putBack();
  // A save's write failed with `failure`: puts everything back as well as it can and returns
  // `failure`, the one the save says (a put-back that fails too is not said).
  WriteResult putBackAfter(WriteResult failure);

 private:
  struct Step {
    SlotFile file;
    bool existed = true;    // whether the file was there before the save
    std::int32_t slot = 0;  // a rewritten slot (0 for an append or a batch)
    std::string bytes;      // its bytes before
    std::string counter;    // an append's counter
    bool counterExisted = true;
    std::int32_t countBefore = 0;
    std::int32_t slotsBefore = 0;
    std::vector<std::pair<std::int32_t, std::string>> batch;  // a batch's slots before
  };
  std::vector<Step> steps_;
};

}  // namespace store

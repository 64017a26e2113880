#pragma once
// Taking a save of several writes back when one of its later writes fails, or at the next start
// when a power cut stopped it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/files.h"

namespace store {

// What a save has written so far, kept before each write, so that a later write that fails puts
// the files back as they were: rewritten slots get their old bytes, appended records are taken
// back with their counter, a replaced file gets its old bytes, and a file the save created is
// removed. The writers that take an `Undo*` keep there what each of their writes replaces.
//
// A power cut leaves nothing in memory to put back with. A save that must be taken back whole at
// the next start names a journal file (journalInto): each step is then also written there, whole
// and synced (the file replaced with every step kept so far), before the write it precedes, and
// the start reads it back (decode) to put the files back. A keep returns false when its journal
// could not be written: the write it precedes must then not be made (journalFailure() says why).
// Without a journal a keep always returns true.
class Undo {
 public:
  // Each step kept from now on is written into `file`, after `head` (the save's own line).
  void journalInto(std::string file, std::string head);
  // Before slot `slot` of `file` is rewritten (or first written).
  bool keep(const SlotFile& file, std::int32_t slot);
  // Before slots `file` holds whole are rewritten together, with their bytes as they are now:
  // put back together in one pass.
  bool keepSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& before);
  // Before a record is appended to `records`, counted by `counter`.
  bool keepAppend(const SlotFile& records, std::string_view counter);
  // Before the whole file `relative` is replaced.
  bool keepFile(std::string_view relative);
  // The journal write that failed (written when none did).
  const WriteResult& journalFailure() const { return journalFailure_; }
  bool empty() const { return steps_.empty(); }
  // Whether every file a step names is one the program keeps (store::isKeptFile): a journal read
  // back from the disk is applied only then.
  bool namesOnlyKeptFiles() const;
  // Puts everything back, the last write first; the first put-back that fails is returned. Each
  // put-back sets what it puts back, so that made again (a put-back a power cut stopped, made
  // once more at the next start) it changes nothing more.
  WriteResult putBack();
  // A save's write failed with `failure`: puts everything back as well as it can and returns
  // `failure`, the one the save says (a put-back that fails too is not said).
  WriteResult putBackAfter(WriteResult failure);

  // The steps as a journal holds them (after its head), and back: nullopt when `bytes` are not
  // whole steps.
  std::string encode() const;
  static std::optional<Undo> decode(std::string_view bytes);

 private:
  struct Step {
    SlotFile file;
    bool existed = true;    // whether the file was there before the save
    std::int32_t slot = 0;  // a rewritten slot (0 for an append, a batch or a whole file)
    std::string bytes;      // its bytes before (a whole file: the file's)
    std::string counter;    // an append's counter
    bool counterExisted = true;
    std::int32_t countBefore = 0;
    std::int32_t slotsBefore = 0;
    std::vector<std::pair<std::int32_t, std::string>> batch;  // a batch's slots before
    bool whole = false;                                       // a whole file replaced
  };
  bool kept(Step step);
  std::vector<Step> steps_;
  std::string journal_, head_;
  WriteResult journalFailure_;
};

}  // namespace store

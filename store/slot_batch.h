#pragma once
// Several slots of one record file rewritten by one save, in one pass with one sync at the end.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/codec.h"
#include "store/files.h"

namespace store {

class Undo;
class Commit;

// Rewrites slots the file already holds whole (slot number, bytes: at most the slot length, the
// rest of the slot left as it is). When one cannot be written every slot written before it gets
// its old bytes back, and the result names the file.
WriteResult rewriteSlots(const SlotFile& file,
                         const std::vector<std::pair<std::int32_t, std::string>>& slots);
WriteResult rewriteSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& slots);

// Records an interrupted save left beyond `counter`, which the next append skips and then counts:
// marked deleted before it does (the DeletedMarker over the first characters of the key field at
// `keyOffset`), so that no reader takes one for a saved record. Nothing is written when there is
// none. With `undo` given, each slot marked is kept there first.
WriteResult retireUncounted(const SlotFile& file, std::string_view counter, std::size_t keyOffset,
                            Undo* undo = nullptr);
// The same as writes of a save (store/commit.h).
WriteResult retireUncounted(Commit& commit, const SlotFile& file, std::string_view counter,
                            std::size_t keyOffset);
// The same in a file of records of type R, the key field given by its name.
template <class R>
WriteResult retireUncounted(const RecordFile<R>& file, std::string_view counter, std::string_view keyField,
                            Undo* undo = nullptr) {
  return retireUncounted(file.slots(), counter, fieldNamed<R>(keyField).offset, undo);
}
template <class R>
WriteResult retireUncounted(Commit& commit, const RecordFile<R>& file, std::string_view counter,
                            std::string_view keyField) {
  return retireUncounted(commit, file.slots(), counter, fieldNamed<R>(keyField).offset);
}

}  // namespace store

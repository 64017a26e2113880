#pragma once
// Records an interrupted save left beyond their counter, marked deleted by the save that appends
// after them.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/codec.h"
#include "store/files.h"

namespace store {

class Commit;

// Records an interrupted save left beyond `counter`, which the next append skips and then counts:
// marked deleted before it does (the DeletedMarker over the first characters of the key field at
// `keyOffset`), so that no reader takes one for a saved record. Nothing is written when there is
// none. Each mark is a write of `commit`.
WriteResult retireUncounted(Commit& commit, const SlotFile& file, std::string_view counter,
                            std::size_t keyOffset);
// The same in a file of records of type R, the key field given by its name.
template <class R>
WriteResult retireUncounted(Commit& commit, const RecordFile<R>& file, std::string_view counter,
                            std::string_view keyField) {
  return retireUncounted(commit, file.slots(), counter, fieldNamed<R>(keyField).offset);
}

}  // namespace store

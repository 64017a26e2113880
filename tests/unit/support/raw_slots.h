#pragma once
// The raw writes of the record files, outside any save: for the tests of those writes themselves
// (a write that fails part-way and is put back, a file cut short) and for a fixture that plants
// what no save writes. A fixture that lays down records as the program would writes them through
// a commit (committed.h). Only tests include it; tools/check_bytes.py refuses its name elsewhere.
#include <cstdint>
#include <string_view>

#include "store/files.h"

namespace store {

struct RawSlots {
  // SlotFile::write and SlotFile::cut, on a copy of the file's handle (a handle holds no bytes:
  // a temporary one does).
  static WriteResult write(SlotFile file, std::int32_t slot, std::string_view bytes) {
    return file.write(slot, bytes);
  }
  static WriteResult cut(SlotFile file, std::int32_t slots) { return file.cut(slots); }
};

}  // namespace store

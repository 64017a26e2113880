#pragma once
// The commit's way to a slot's bytes and to the raw write of a slot: the one name store/slot.h and
// store/files.h befriend for store::Commit. It is defined here, in a header private to store/, so
// that no window can reach those bytes by defining a class of that name (a window that defines a
// class of store's, store::Commit among them, or names this one, is refused by
// tools/check_bytes.py; the build refuses this header elsewhere).
#if !defined(TELMARO_STORE_INSIDE)
#error "store/commit_key.h is private to store/: a save writes through store::Commit (store/commit.h)"
#endif

#include <cstdint>
#include <string_view>

#include "store/files.h"
#include "store/slot.h"

namespace store {

class CommitKey {
 public:
  static std::string_view bytesOf(const SlotBytes& bytes) { return bytes.view(); }
  // SlotFile's write of one slot, its sync left to the commit.
  static WriteResult writeUnsynced(const SlotFile& file, std::int32_t slot, std::string_view bytes) {
    SlotFile out(file.relative(), file.slotLength());
    return out.writeSlot(slot, bytes, false);
  }
};

}  // namespace store

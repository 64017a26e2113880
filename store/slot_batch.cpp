/*
 * Turns the slots past the counter into deletion marks, written through the caller's commit.
 */
#include "store/slot_batch.h"

#include "store/commit.h"

namespace store {

WriteResult retireUncounted(Commit& commit, const SlotFile& file, std::string_view counter,
                            std::size_t keyOffset) {
  // Slots already holding @@@ at keyOffset yield no mark.
  return commit.writeSlots(file, uncountedMarks(file, counter, keyOffset));
}

}  // namespace store

#pragma once
// The deletion of an animal from the register: its slots in the animal, genealogy and exit files
// become blank records marked "@@@", its records in every per-animal file that knows a deleted
// marker are marked so that every reader skips them, and the reminders of its health
// interventions and reproduction events are retired from the agenda.
#include <cstdint>
#include <string>
#include <vector>

#include "store/files.h"

namespace herd {

class Identification;

// What a deletion marked, file by file (same order as store::animalActsFiles()).
struct DeletionResult {
  std::vector<int> marked;
  store::WriteResult failure;  // the first write that failed (nothing was written after it)
};

// Deletes animal `animalNo` whose national number as shown is `shownNo`: retires the reminders of
// its acts (by module and source record), marks its acts, then
// blanks its three register slots, the animal's own slot last, so that a deletion stopped by a
// failed write leaves the animal in the register, to be deleted again. A file that holds the animal number is
// matched on it; another file is matched on the shown number (trimmed, exact), except when another animal
// that is not deleted shares that number: its records cannot be told apart and are left alone.
DeletionResult deleteAnimalRecords(std::int32_t animalNo, const std::string& shownNo);

}  // namespace herd

#pragma once
// The deletion of an animal from the register: its slots in the animal, genealogy and exit files
// become blank records marked "@@@", its records in every per-animal file that knows a deleted
// marker are marked so that every reader skips them, and the reminders of its health
// interventions and reproduction events are retired from the agenda.
#include <cstdint>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/files.h"

namespace herd {

class Identification;

// What a deletion marked, file by file (same order as store::animalActsFiles()); nothing when it
// failed.
struct DeletionResult {
  std::vector<int> marked;
  store::WriteResult failure;  // the write that failed (every file was put back)
};

// Deletes animal `animalNo` whose national number as shown is `shownNo`, as one save through
// `commit` (finished here), whole or not at all: retires the reminders of its acts (by module and
// source record), marks its acts, then blanks its three register slots. A file that holds the
// animal number is matched on it; another file is matched on the shown number (trimmed, exact),
// except when another animal that is not deleted shares that number: its records cannot be told
// apart and are left alone.
DeletionResult deleteAnimalRecords(store::Commit& commit, std::int32_t animalNo, const std::string& shownNo);
// The same through a commit of its own.
DeletionResult deleteAnimalRecords(std::int32_t animalNo, const std::string& shownNo);

}  // namespace herd

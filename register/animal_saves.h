#pragma once
// The save of a new animal, made by the entry of an animal and by the calf of a calving: its six
// records (the animal, its state, its pedigree, its exit sheet, its lot history entry, its birth
// weighing) and their three counters. The windows check the boxes and say what happened; these
// functions do the files, in the order a power cut leaves sound, and take back what they wrote
// when a later write fails.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "store/animal_records.h"
#include "store/commit.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"

namespace herd {

// The record numbers a new animal takes in its files.
struct NewAnimalNumbers {
  std::int16_t animalNo = 0;
  std::int16_t lotHistoryNo = 0;
  std::int16_t weighingNo = 0;
};

// The numbers the new records take in `n`: after every record on file, so that a record an
// interrupted save left beyond its counter is never overwritten. Each must fit its 16-bit field:
// when one of the three files has no number left, nothing is set and WriteResult::fileFull names
// that file.
store::WriteResult numberNewAnimal(NewAnimalNumbers& n);

// The records of a new animal, each numbered as `numbers` says.
struct NewAnimal {
  NewAnimalNumbers numbers;
  store::AnimalRecord animal;
  store::EtatRecord state;
  store::GenealogyRecord genealogy;
  store::ExitRecord exit;
  store::AnimalLotRecord lotEntry;
  store::WeighingRecord weighing;
  // The current-animal file naming it (the entry windows), written last.
  std::optional<store::CurrentAnimalFile> current;
};
struct AnimalCreated {
  store::WriteResult written;
  // When a write failed: not everything could be put back, and the next start takes the rest back.
  bool putBackFailed = false;
  bool ok() const { return static_cast<bool>(written); }
};
// Writes made with the creation of an animal, as one save (the calving of a calf): `write` is made
// through the creation's commit after its six records and before its counters, the first failure
// returned and nothing written after it. `keepAhead`, called before the creation's first write,
// keeps ahead what `write` rewrites (store::Commit::keepAhead), so that the save's journal is
// written once.
struct AlongsideWrites {
  std::function<void(store::Commit& commit)> keepAhead;
  std::function<store::WriteResult(store::Commit& commit)> write;
};
// Appends the six records, makes the writes `alongside` (when given), then counts the records (the
// lot history and weighing counters, the animal counter last) and rewrites the current-animal file
// when `n` names it; all of it one commit (store/commit.h), said as `words`.
// Nothing is written after a write that failed; what was written is then put back and the records
// appended taken back, so that a new try gives the animal the same numbers. A power cut anywhere in
// between leaves the creation, and what was written with it, to be taken back at the next start.
AnimalCreated createAnimal(const NewAnimal& n, const store::SaveWords& words,
                           const AlongsideWrites& alongside = {});

// Run once at each start, before any window reads the animals: a creation that a power cut or a
// kill stopped in an earlier version, before its animal was counted, is taken back from its log (its counters
// as they were, what was written with it put back, the records it appended removed, the animal's last), so
// that the files agree and the animal, entered again, is there once; the log is then removed. A record or
// counter that another save has since written beyond is left as it is. When the files cannot be put back the
// person is told and the log stays for the next start.
void finishStoppedCreation();

}  // namespace herd

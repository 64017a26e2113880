/*
 * Gives a test each save as a single call: the wrapper opens a commit through `committed`, runs
 * the health or repro function of the same name inside it, and hands back that function's own
 * result. Nothing is kept between calls, so two saves in a row are two separate commits.
 */
#pragma once
// The reproduction and health saves of the tests, each as its window makes it (committed.h).
#include <cstdint>
#include <utility>
#include <vector>

#include "health/health_entry.h"
#include "health/health_register.h"
#include "repro/event_save.h"
#include "tests/unit/support/committed.h"

// The saves of the tests, each as its window makes it.
namespace whole {
inline health::EntrySave saveNewIntervention(const health::InterventionEntry& entry,
                                             const std::vector<health::ChosenAnimal>& animals,
                                             const std::vector<store::OrdoMedicRecord>& lines,
                                             bool followUp) {
  return committed(
      [&](store::Commit& c) { return health::saveNewIntervention(c, entry, animals, lines, followUp); });
}
// `stored` comes from the caller and is passed on as given; nothing here reads record `recNo` to
// obtain it.
inline health::EntrySave correctIntervention(std::int32_t recNo, const store::MedicRecord& stored,
                                             const health::InterventionEntry& entry,
                                             const std::vector<store::OrdoMedicRecord>& lines,
                                             bool followUp) {
  return committed([&](store::Commit& c) {
    return health::correctIntervention(c, recNo, stored, entry, lines, followUp);
  });
}
// Both numbers have the same type, so swapping them still compiles: the record comes first, then
// the animal.
inline health::InterventionDeletion deleteIntervention(std::int32_t recNo, std::int32_t animalNo) {
  return committed([&](store::Commit& c) { return health::deleteIntervention(c, recNo, animalNo); });
}
inline repro::EventSaved saveEvent(repro::EventEntry entry) {
  // The entry is moved out of this function's own copy, so the lambda is good for one run only.
  return committed([&](store::Commit& c) { return repro::saveEvent(c, std::move(entry)); });
}
}  // namespace whole

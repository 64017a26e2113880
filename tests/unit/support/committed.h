#pragma once
// A save made as its window makes it: through a commit of its own, finished when every write went
// through (a failed finish is the save's failure); otherwise the commit puts everything back.
#include <utility>

#include "health/health_entry.h"
#include "health/health_register.h"
#include "repro/event_save.h"
#include "store/commit.h"

namespace committed_detail {
inline void failWith(store::WriteResult& out, store::WriteResult w) { out = std::move(w); }
inline void failWith(health::EntrySave& out, store::WriteResult w) { out.failure = std::move(w); }
inline void failWith(health::InterventionDeletion& out, store::WriteResult w) { out.failure = std::move(w); }
inline void failWith(repro::EventSaved& out, store::WriteResult w) {
  out.written = std::move(w);
  out.outcome = repro::EventOutcome::Failed;
}
inline bool ok(const store::WriteResult& w) { return w.ok(); }
template <class Out>
bool ok(const Out& out) {
  return out.ok();
}
}  // namespace committed_detail

template <class Save>
auto committed(Save&& save) {
  store::Commit commit;
  decltype(save(commit)) out{};
  if (!commit) {
    committed_detail::failWith(out, commit.refusal());
    return out;
  }
  out = save(commit);
  if (committed_detail::ok(out))
    if (store::WriteResult w = commit.finish(); !w) committed_detail::failWith(out, std::move(w));
  return out;
}

// The saves of the tests, each as its window makes it.
namespace whole {
inline health::EntrySave saveNewIntervention(const health::InterventionEntry& entry,
                                             const std::vector<health::ChosenAnimal>& animals,
                                             const std::vector<store::OrdoMedicRecord>& lines, bool followUp) {
  return committed([&](store::Commit& c) { return health::saveNewIntervention(c, entry, animals, lines, followUp); });
}
inline health::EntrySave correctIntervention(std::int32_t recNo, const store::MedicRecord& stored,
                                             const health::InterventionEntry& entry,
                                             const std::vector<store::OrdoMedicRecord>& lines, bool followUp) {
  return committed(
      [&](store::Commit& c) { return health::correctIntervention(c, recNo, stored, entry, lines, followUp); });
}
inline health::InterventionDeletion deleteIntervention(std::int32_t recNo, std::int32_t animalNo) {
  return committed([&](store::Commit& c) { return health::deleteIntervention(c, recNo, animalNo); });
}
inline repro::EventSaved saveEvent(repro::EventEntry entry) {
  return committed([&](store::Commit& c) { return repro::saveEvent(c, std::move(entry)); });
}
}  // namespace whole

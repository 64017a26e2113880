#include "register/animal_saves.h"

#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "base/convert.h"
#include "store/codec.h"
#include "store/entry_records.h"
#include "store/commit.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

constexpr std::int32_t MaxRecordNo = std::numeric_limits<std::int16_t>::max();

// The six files of an animal's creation, in the order it appends to them.
struct CreatedFile {
  const char* path;
  std::size_t slotLength;
};
constexpr CreatedFile kCreatedFiles[6] = {{store::AnimalsFile, store::AnimalRecord::SlotLength},
                                          {store::EtatFile, store::EtatRecord::SlotLength},
                                          {store::GenealogyFile, store::GenealogyRecord::SlotLength},
                                          {store::ExitsFile, store::ExitRecord::SlotLength},
                                          {store::AnimalLotsFile, store::AnimalLotRecord::SlotLength},
                                          {store::WeighingFile, store::WeighingRecord::SlotLength}};
// The record number the creation of `log` writes in file k of kCreatedFiles.
std::int32_t recordNoIn(const store::CreationLog& log, std::size_t k) {
  return k < 4 ? log.animalNo : k == 4 ? log.lotHistoryNo : log.weighingNo;
}

}  // namespace

store::WriteResult numberNewAnimal(NewAnimalNumbers& n) {
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const store::SlotFile lotHistory(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength);
  const store::SlotFile weighings(store::WeighingFile, store::WeighingRecord::SlotLength);
  if (store::WriteResult room = store::roomForEach({{store::AnimalsCounterFile, animals, MaxRecordNo},
                                                    {store::AnimalLotsCounterFile, lotHistory, MaxRecordNo},
                                                    {store::WeighingCounter, weighings, MaxRecordNo}});
      !room)
    return room;
  n.animalNo = static_cast<std::int16_t>(store::nextRecordNo(store::AnimalsCounterFile, animals));
  n.lotHistoryNo = static_cast<std::int16_t>(store::nextRecordNo(store::AnimalLotsCounterFile, lotHistory));
  n.weighingNo = static_cast<std::int16_t>(store::nextRecordNo(store::WeighingCounter, weighings));
  return {};
}

AnimalCreated createAnimal(const NewAnimal& n, const AlongsideWrites& alongside) {
  const std::int16_t animalNo = n.numbers.animalNo, lotHistoryNo = n.numbers.lotHistoryNo,
                     weighingNo = n.numbers.weighingNo;
  store::Commit commit("l'enregistrement de l'animal " + base::trim(n.animal.NationalNo));
  const auto failed = [&](store::WriteResult r) {
    return AnimalCreated{std::move(r), commit.putBackFailed()};
  };
  if (!commit) return failed(commit.refusal());
  // Every file the creation appends to and its three counters in the journal's first write.
  for (const CreatedFile& f : kCreatedFiles) commit.keepAhead(store::SlotFile(f.path, f.slotLength), {});
  commit.keepAhead({store::AnimalLotsCounterFile, store::WeighingCounter, store::AnimalsCounterFile});
  const auto append = [&](std::size_t k, std::int32_t no, const auto& record) {
    return commit.write(store::SlotFile(kCreatedFiles[k].path, kCreatedFiles[k].slotLength), no,
                        store::encode(record));
  };
  for (const store::WriteResult& r :
       {append(0, animalNo, n.animal), append(1, animalNo, n.state), append(2, animalNo, n.genealogy),
        append(3, animalNo, n.exit), append(4, lotHistoryNo, n.lotEntry), append(5, weighingNo, n.weighing)})
    if (!r) return failed(r);
  if (alongside)
    if (auto r = alongside(commit); !r) return failed(r);
  // The animal's counter last.
  if (auto r = commit.writeCounters({{store::AnimalLotsCounterFile, lotHistoryNo},
                                     {store::WeighingCounter, weighingNo},
                                     {store::AnimalsCounterFile, animalNo}});
      !r)
    return failed(r);
  if (n.current)
    if (auto r = n.current->write(commit); !r) return failed(r);
  if (auto r = commit.finish(); !r) return failed(r);
  return {};
}

void finishStoppedCreation() {
  if (!store::journalPresent(store::CreationLogFile)) return;
  std::optional<store::CreationLog> log = store::readCreationLog();
  // A log that cannot be read, or that names a file outside the data folder, is not applied: it is
  // set aside for a person to look at.
  if (!log) return ui::JournalRepaired(store::setJournalAside(store::CreationLogFile));
  // Stopped before its animal was counted, and after its animal's record was written (which the
  // take-back cuts last): else it wrote nothing or was taken back already.
  if (store::readCounter(store::AnimalsCounterFile) < log->animalNo &&
      store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength).slotCount() >= log->animalNo) {
    // Each counter the creation replaced, what was written with it, and each file it appended to,
    // is put back as it was, the last write first. A power cut while it is leaves the log, and
    // the next start puts back what is left.
    std::vector<store::CounterUpdate> counters;
    for (const auto& [counter, no, before] :
         {std::tuple{store::AnimalLotsCounterFile, log->lotHistoryNo, log->lotEntriesCounted},
          std::tuple{store::WeighingCounter, log->weighingNo, log->weighingsCounted},
          std::tuple{store::AnimalsCounterFile, log->animalNo, log->animalsCounted}})
      if (store::readCounter(counter) == no) counters.push_back({counter, before});
    store::WriteResult putBack = counters.empty() ? store::WriteResult{} : store::writeCounters(counters);
    if (putBack) putBack = store::Commit::putBack(log->alongside);
    for (std::size_t k = std::size(kCreatedFiles); putBack && k-- > 0;) {
      store::SlotFile file(kCreatedFiles[k].path, kCreatedFiles[k].slotLength);
      if (file.slotCount() == recordNoIn(*log, k) && log->slotsBefore[k] < file.slotCount())
        putBack =
            store::Commit::putBack({{store::Commit::Step::Kind::Length,
                                     file.relative(),
                                     true,
                                     static_cast<std::uint64_t>(log->slotsBefore[k]) * file.slotLength(),
                                     {}}});
    }
    // Kept for the next start when the files cannot be put back.
    if (!ui::Saved(putBack, "L'entrée interrompue de l'animal sera annulée au prochain démarrage.",
                   "Entrée d'un animal"))
      return;
  }
  (void)store::removeFile(store::CreationLogFile);  // one left behind takes nothing back next time
}

}  // namespace herd

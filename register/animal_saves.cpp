#include "register/animal_saves.h"

#include <iterator>
#include <limits>
#include <optional>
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

AnimalCreated createAnimal(const NewAnimal& n, const store::SaveWords& words,
                           const AlongsideWrites& alongside) {
  const std::int16_t animalNo = n.numbers.animalNo, lotHistoryNo = n.numbers.lotHistoryNo,
                     weighingNo = n.numbers.weighingNo;
  store::Commit commit(words);
  const auto failed = [&](store::WriteResult r) {
    return AnimalCreated{std::move(r), commit.putBackFailed()};
  };
  if (!commit) return failed(commit.refusal());
  // Every file the creation appends to, its three counters and the current-animal file in the
  // journal's first write.
  for (const CreatedFile& f : kCreatedFiles) commit.keepAhead(store::SlotFile(f.path, f.slotLength), {});
  commit.keepAhead({store::AnimalLotsCounterFile, store::WeighingCounter, store::AnimalsCounterFile});
  if (n.current) commit.keepAhead({store::CurrentAnimalFile::Path});
  if (alongside.keepAhead) alongside.keepAhead(commit);
  const auto append = [&](std::size_t k, std::int32_t no, const auto& record) {
    return commit.write(store::SlotFile(kCreatedFiles[k].path, kCreatedFiles[k].slotLength), no,
                        store::encode(record));
  };
  for (const store::WriteResult& r :
       {append(0, animalNo, n.animal), append(1, animalNo, n.state), append(2, animalNo, n.genealogy),
        append(3, animalNo, n.exit), append(4, lotHistoryNo, n.lotEntry), append(5, weighingNo, n.weighing)})
    if (!r) return failed(r);
  if (alongside.write)
    if (auto r = alongside.write(commit); !r) return failed(r);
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
  // Stopped half-way: taken back; kept for the next start when the files cannot be put back.
  std::vector<store::SlotFile> created;
  for (const CreatedFile& f : kCreatedFiles) created.emplace_back(f.path, f.slotLength);
  if (!ui::Saved(store::takeBackStoppedCreation(*log, created),
                 "L'entrée interrompue de l'animal sera annulée au prochain démarrage.",
                 "Entrée d'un animal"))
    return;
  (void)store::removeFile(store::CreationLogFile);  // one left behind takes nothing back next time
}

}  // namespace herd

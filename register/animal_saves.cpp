#include "register/animal_saves.h"

#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "store/codec.h"
#include "store/entry_records.h"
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
  struct Appended {
    store::SlotFile file;
    std::int32_t before;  // the slots the file held
    std::int32_t no;      // the record written
  };
  std::vector<Appended> written;
  store::Undo undo;  // what is written with the animal
  auto failed = [&](store::WriteResult r, const std::vector<std::string>& countersLeft) {
    AnimalCreated out{std::move(r), {}};
    // The animal's record last, as the next start takes a creation back: once a put-back fails,
    // the records are left for the next start, which finds the animal's and takes back the rest.
    bool putBack = true;
    if (store::WriteResult w = undo.putBack(); !w) {
      out.left += " " + store::shownPath(w.file());
      putBack = false;
    }
    for (auto appended = written.rbegin(); appended != written.rend(); ++appended) {
      if (putBack && appended->file.cut(appended->before)) continue;
      putBack = false;
      out.left += " " + store::shownPath(appended->file.relative()) + " n°" + std::to_string(appended->no);
    }
    for (const auto& c : countersLeft) out.left += " " + c;
    // A log left behind takes back nothing more at the next start.
    if (out.left.empty()) (void)store::removeFile(store::CreationLogFile);
    return out;
  };
  store::CreationLog log{animalNo,
                         lotHistoryNo,
                         weighingNo,
                         store::readCounter(store::AnimalsCounterFile),
                         store::readCounter(store::AnimalLotsCounterFile),
                         store::readCounter(store::WeighingCounter),
                         {},
                         {}};
  for (std::size_t k = 0; k < std::size(kCreatedFiles); ++k)
    log.slotsBefore[k] = store::SlotFile(kCreatedFiles[k].path, kCreatedFiles[k].slotLength).slotCount();
  if (auto r = store::writeCreationLog(log); !r) return {r, {}};
  auto append = [&](const char* file, std::size_t slotLength, std::int32_t no, const auto& record) {
    store::SlotFile slots(file, slotLength);
    const std::int32_t before = slots.slotCount();
    store::WriteResult r = slots.write(no, store::encode(record));
    if (r) written.push_back({slots, before, no});
    return r;
  };
  if (auto r = append(store::AnimalsFile, store::AnimalRecord::SlotLength, animalNo, n.animal); !r)
    return failed(r, {});
  if (auto r = append(store::EtatFile, store::EtatRecord::SlotLength, animalNo, n.state); !r)
    return failed(r, {});
  if (auto r = append(store::GenealogyFile, store::GenealogyRecord::SlotLength, animalNo, n.genealogy); !r)
    return failed(r, {});
  if (auto r = append(store::ExitsFile, store::ExitRecord::SlotLength, animalNo, n.exit); !r)
    return failed(r, {});
  if (auto r = append(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength, lotHistoryNo, n.lotEntry);
      !r)
    return failed(r, {});
  if (auto r = append(store::WeighingFile, store::WeighingRecord::SlotLength, weighingNo, n.weighing); !r)
    return failed(r, {});
  // What is written with the animal: each step kept in the log before its write.
  if (alongside) {
    undo.journalInto(store::CreationLogFile, store::creationLogLine(log));
    if (auto r = alongside(undo); !r) return failed(r, {});
  }
  std::vector<std::string> notPutBack;
  if (auto r = store::writeCounters({{store::AnimalLotsCounterFile, lotHistoryNo},
                                     {store::WeighingCounter, weighingNo},
                                     {store::AnimalsCounterFile, animalNo}},
                                    &notPutBack);
      !r)
    return failed(r, notPutBack);
  // A log left behind finds its animal counted at the next start and is only removed.
  (void)store::removeFile(store::CreationLogFile);
  return {};
}

void finishStoppedCreation() {
  if (!store::fileExists(store::CreationLogFile)) return;
  // Stopped before its animal was counted, and after its animal's record was written (which the
  // take-back cuts last): else it wrote nothing or was taken back already.
  if (std::optional<store::CreationLog> log = store::readCreationLog();
      log && store::readCounter(store::AnimalsCounterFile) < log->animalNo &&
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
    if (putBack) putBack = log->alongside.putBack();
    for (std::size_t k = std::size(kCreatedFiles); putBack && k-- > 0;) {
      store::SlotFile file(kCreatedFiles[k].path, kCreatedFiles[k].slotLength);
      if (file.slotCount() == recordNoIn(*log, k) && log->slotsBefore[k] < file.slotCount())
        putBack = file.cut(log->slotsBefore[k]);
    }
    // Kept for the next start when the files cannot be put back.
    if (!ui::Saved(putBack, "L'entrée interrompue de l'animal sera annulée au prochain démarrage.",
                   "Entrée d'un animal"))
      return;
  }
  (void)store::removeFile(store::CreationLogFile);  // one left behind takes nothing back next time
}

}  // namespace herd

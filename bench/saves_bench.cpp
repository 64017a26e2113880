// What a save costs on the 20-year farm, its syncs waited for as on a real disk: a group milk
// control of 40 cows, a health intervention on 10 animals with 3 prescription lines each, a
// calving with its calf, an insemination, the deletion of an event, the weighing of one animal
// and the change of lot of one animal. Each save is timed alone; between two saves the files it appended to
// are cut back and its counters put back (not timed), so that every run saves onto the same farm. The
// counters "syncs" and "writes" are those of one save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/large_farm.h"
#include "base/convert.h"
#include "health/health_entry.h"
#include "movements/lot_saves.h"
#include "production/milk_controls.h"
#include "register/animal_saves.h"
#include "repro/event_save.h"
#include "session/session.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"

namespace {

namespace fs = std::filesystem;

// Every benchmark calls this first, so any one of them can run alone under a filter. The static's
// initializer runs once per process: the farm of 8,000 animals is written a single time and then
// shared, which is why each benchmark has to leave it as it found it.
void largeFarm() {
  static const bool written = [] {
    bench_support::writeLargeFarm(bench_support::temporaryFolder("telmaro-bench"), 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    return true;
  }();
  benchmark::DoNotOptimize(written);
}

// The data folder as a save found it, to be put back between two saves: every file's size, and
// the bytes of the small ones (counters, lists) and of the slots a save rewrites.
class FarmAsFound {
 public:
  // Takes the snapshot at construction, so it must be built once the farm is written and any
  // preparatory save is finished, and before the first timed save.
  FarmAsFound() {
    const fs::path root = store::root();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      // Paths are kept relative to the root and with forward slashes, the form the store functions
      // take, so the same key serves the directory walk and replaceFile.
      const std::string name = fs::relative(e.path(), root).generic_string();
      sizes_[name] = e.file_size();
      // The limit is inclusive: a file of 4,096 bytes is kept whole, one of 4,097 only by its
      // size. A change inside a larger file is therefore undone only if its slot was given to
      // keepSlot.
      if (e.file_size() <= 4096) small_[name] = store::readFile(name).value_or("");
    }
  }
  // Keeps the bytes of `slot` of `file` to put them back.
  void keepSlot(const store::SlotFile& file, std::int32_t slot) {
    // Reads the slot now and copies path, length and bytes, so the SlotFile may be a temporary.
    // Call it before the save that rewrites the slot, or the changed bytes would be the ones put
    // back.
    slots_.push_back({std::string(file.relative()), file.slotLength(), slot, file.read(slot)});
  }
  // Goes from coarse to fine: files are removed or cut to size, then the small ones are rewritten
  // whole, then the kept slots. It changes nothing in the snapshot, so one FarmAsFound serves all
  // the runs of a benchmark.
  void putBack() const {
    const fs::path root = store::root();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      const std::string name = fs::relative(e.path(), root).generic_string();
      const auto size = sizes_.find(name);
      // A file with no recorded size did not exist at the snapshot, so the save created it.
      if (size == sizes_.end()) {
        fs::remove(e.path());
        continue;
      }
      // Cutting to the old length drops the appended records. For example, a file of 1,000 bytes
      // grown to 1,200 loses its last 200, while bytes overwritten within the first 1,000 stay
      // changed until the slots are written back.
      if (e.file_size() != size->second) fs::resize_file(e.path(), size->second);
    }
    // Rewritten even when the size is unchanged: a counter going from 41 to 42 keeps its length,
    // so the resize above cannot notice it.
    for (const auto& [name, bytes] : small_) (void)store::replaceFile(name, bytes);
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    // Comes after the resize, so that the slots are written into files already at their old
    // length.
    for (const auto& s : slots_) (void)commit.write(store::SlotFile(s.file, s.length), s.slot, s.bytes);
    (void)commit.finish();
  }

 private:
  struct Slot {
    std::string file;
    std::size_t length;
    std::int32_t slot;
    store::SlotBytes bytes;
  };
  std::map<std::string, std::uintmax_t> sizes_;
  std::map<std::string, std::string> small_;
  std::vector<Slot> slots_;
};

// Runs `save` once per iteration with real syncs, the farm put back after each; reports one
// save's syncs and writes.
template <class Save>
void timeSaves(benchmark::State& state, const FarmAsFound& farm, Save save) {
  // Syncs are on only for the loop. A failed save leaves it by break, so the call below the loop
  // still turns them off for the next benchmark.
  store::setDiskSyncs(true);
  store::OperationCounts counts;
  for (auto _ : state) {
    store::clearFault();
    // A failure ends the run without putBack, since the time of a partial save would mean nothing.
    if (!save()) {
      state.SkipWithError("the save failed");
      break;
    }
    // Read before putBack, whose own writes must not enter the figures. Each run overwrites the
    // last, so the counters reported are those of one save, not a sum.
    counts = store::operationCounts();
    state.PauseTiming();
    farm.putBack();
    state.ResumeTiming();
  }
  store::setDiskSyncs(false);
  state.counters["syncs"] = counts.syncs;
  state.counters["writes"] = counts.writes;
}

// The first `count` cows in lactation, by their state records.
std::vector<store::EtatRecord> cowsInLactation(std::size_t count) {
  // Follows the order of the state file, so the same farm gives the same cows. The result is
  // shorter than asked when the file runs out, and callers check for that. The size is tested
  // after a cow is added, so count must be at least 1.
  std::vector<store::EtatRecord> cows;
  store::RecordFile<store::EtatRecord> states(store::EtatFile);
  for (const auto& s : states.readAll(states.slotCount())) {
    if (s.LactationState == 0 || store::isDeleted(s.ShownNationalNo) || base::trim(s.ShownNationalNo).empty())
      continue;
    // Callers dereference currentLactation for these cows without testing it, so a cow whose state
    // says she is in lactation but who has no current lactation record must be left out here.
    if (!store::currentLactation(base::trim(s.ShownNationalNo))) continue;
    cows.push_back(s);
    if (cows.size() == count) break;
  }
  return cows;
}

void BM_GroupMilkControlOf40Cows(benchmark::State& state) {
  largeFarm();
  const auto cows = cowsInLactation(40);
  // Fewer cows would make a cheaper save under the same name, so the benchmark is skipped rather
  // than run on what was found.
  if (cows.size() != 40) return state.SkipWithError("40 cows in lactation");
  FarmAsFound farm;
  std::vector<store::MilkControlRecord> group;
  for (const auto& cow : cows) {
    const std::string shown = base::trim(cow.ShownNationalNo);
    store::MilkControlRecord r;
    r.ShownNationalNo = shown;
    // Asked for once, before the timing. The number stays right for every run because putBack
    // returns the farm to the state in which it was given.
    r.ControlNo = milk::nextControlNo(shown);
    r.ControlDate = "15/03/2024";
    r.Quantity = "25";
    group.push_back(r);
    // The cow's lactation slot lies inside the file's old length, where cutting the file back
    // would not restore it.
    farm.keepSlot(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength),
                  store::currentLactation(shown)->RecNo);
  }
  timeSaves(state, farm, [&] {
    // A fresh copy for each run, so that nothing recordControls does to the vector reaches the
    // next one. The copy is part of the time measured.
    auto controls = group;
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    return milk::recordControls(commit, controls).ok();
  });
}
// Ten iterations by five repetitions make 50 timed saves. The function runs again for each
// repetition, so the cows are chosen and the snapshot taken anew each time.
BENCHMARK(BM_GroupMilkControlOf40Cows)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

void BM_HealthInterventionOf10AnimalsBy3Lines(benchmark::State& state) {
  largeFarm();
  std::vector<health::ChosenAnimal> animals;
  store::RecordFile<store::AnimalRecord> register_(store::AnimalsFile);
  FarmAsFound farm;
  // Walks the record numbers from 1 until ten animals are neither deleted nor gone. There is no
  // upper bound, so the farm must hold at least ten such animals.
  for (std::int32_t n = 1; animals.size() < 10; ++n) {
    const auto a = register_.read(n);
    if (store::isDeleted(a.NationalNo) || store::hasLeft(a)) continue;
    animals.push_back({n, store::shownNationalNo(a), std::to_string(a.WorkNo), a.Name, a.Lot});
    // An animal and its state record share the same number, so n addresses both files.
    farm.keepSlot(store::SlotFile(store::EtatFile, store::EtatRecord::SlotLength), n);
  }
  health::InterventionEntry entry;
  entry.date = "15/03/2024";
  entry.affection = "Boiterie";
  entry.prescriptionNo = "2024-17";
  std::vector<store::OrdoMedicRecord> lines;
  for (const char* start : {"15/03/2024", "16/03/2024", "17/03/2024"}) {
    store::OrdoMedicRecord l;
    l.ProductName = "Oxytétracycline";
    l.TreatmentStart = start;
    l.TreatmentEnd = "20/03/2024";
    l.MilkWithdrawalDays = "3";
    l.RecallDate = "__/__/____";
    lines.push_back(l);
  }
  timeSaves(state, farm, [&] {
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    // finish is reached only when the intervention was written without error, and the save counts
    // as done only if both succeed.
    return health::saveNewIntervention(commit, entry, animals, lines, true).ok() && commit.finish().ok();
  });
}
BENCHMARK(BM_HealthInterventionOf10AnimalsBy3Lines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);

void BM_CalvingWithItsCalf(benchmark::State& state) {
  largeFarm();
  const auto dams = cowsInLactation(1);
  if (dams.empty()) return state.SkipWithError("a cow to calve");
  const store::EtatRecord dam = dams.front();
  const std::string damShown = base::trim(dam.ShownNationalNo);
  FarmAsFound farm;
  // The calving touches the dam as well as the calf: her state, animal and lactation slots are
  // kept, the first two under the same record number.
  farm.keepSlot(store::SlotFile(store::EtatFile, store::EtatRecord::SlotLength), dam.RecNo);
  farm.keepSlot(store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength), dam.RecNo);
  farm.keepSlot(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength),
                store::currentLactation(damShown)->RecNo);
  std::string failure;
  timeSaves(state, farm, [&] {
    herd::NewAnimal calf;
    // Numbering is timed as part of the save. The counters are put back between runs, so each run
    // numbers its calf from the same starting point.
    if (!herd::numberNewAnimal(calf.numbers)) {
      failure = "numbers";
      return false;
    }
    const std::int16_t no = calf.numbers.animalNo;
    const std::string shown = "FR 9999999991";
    // The animal, state, genealogy and exit records all carry the calf's animal number, while the
    // lot entry and the weighing have numbers of their own. The shown number is the country code,
    // a space and the national number, and must agree with the two fields set here.
    calf.animal.RecNo = no;
    calf.animal.CountryCode = "FR";
    calf.animal.NationalNo = "9999999991";
    calf.animal.Name = "Veau";
    calf.animal.ExitMarker = store::ExitMarkerPresent;
    calf.state = store::EtatRecord::forNewAnimal(no, shown, 0, "Veau", 0, 0);
    calf.genealogy.RecNo = no;
    calf.exit.RecNo = no;
    calf.exit.ShownNationalNo = shown;
    calf.lotEntry.RecNo = calf.numbers.lotHistoryNo;
    calf.lotEntry.ShownNationalNo = shown;
    calf.lotEntry.Kind = store::AnimalLotBirth;
    calf.weighing = store::WeighingRecord::birthWeighing(calf.numbers.weighingNo, shown, 0, "Veau",
                                                         "Génisses < 1 an", "", "15/03/2024", "40");
    repro::CalvingEntry calving;
    calving.event.ShownNationalNo = damShown;
    calving.event.EventKind = static_cast<std::int16_t>(store::ReproEventKind::Calving);
    calving.event.EventLabel = "Vêlage";
    calving.event.EventDate = "15/03/2024";
    calving.event.CalfNo = no;
    calving.rank = "4";
    calving.damNo = dam.RecNo;
    calving.earTagsFile = "Propos/Animaux/Boucles.fic";
    // Read inside the timed part, so the ear tag list counts in the cost of the calving.
    calving.earTags = store::readEarTagList(calving.earTagsFile);
    const herd::AnimalCreated created =
        herd::createAnimal(calf, store::SaveWords("un essai de vitesse"), repro::calvingWrites(calving));
    if (!created.ok()) failure = created.written.file() + " " + std::to_string(created.written.error());
    return created.ok();
  });
  // timeSaves reports only that the save failed. The file and error noted by the lambda are
  // printed here, after the loop.
  if (!failure.empty()) std::fprintf(stderr, "calving: %s\n", failure.c_str());
}
BENCHMARK(BM_CalvingWithItsCalf)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// The female of the first cow in lactation, as an event's boxes give her.
store::ReproRecord eventOf(const store::EtatRecord& cow, store::ReproEventKind kind, const char* label) {
  // The state record's number serves as the animal key, and the shown number is trimmed of its
  // padding. Check and due dates are left to the caller.
  store::ReproRecord e;
  e.AnimalKey = static_cast<std::int16_t>(cow.RecNo);
  e.ShownNationalNo = base::trim(cow.ShownNationalNo);
  e.EventKind = static_cast<std::int16_t>(kind);
  e.EventLabel = label;
  e.EventDate = "15/03/2024";
  return e;
}

void BM_Insemination(benchmark::State& state) {
  largeFarm();
  const auto cows = cowsInLactation(1);
  if (cows.empty()) return state.SkipWithError("a cow");
  FarmAsFound farm;
  timeSaves(state, farm, [&] {
    repro::EventEntry entry;
    entry.event = eventOf(cows.front(), store::ReproEventKind::Insemination, "Insémination");
    // The check falls 21 days after the event of 15/03/2024 and the due date 285 days after it.
    entry.checkDate = "05/04/2024";
    entry.dueDate = "25/12/2024";
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    return repro::saveEvent(commit, entry).ok() && commit.finish().ok();
  });
}
BENCHMARK(BM_Insemination)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

void BM_EventDeletion(benchmark::State& state) {
  largeFarm();
  const auto cows = cowsInLactation(1);
  if (cows.empty()) return state.SkipWithError("a cow");
  // An insemination saved once, then deleted at each run (its slot and reminders put back).
  repro::EventEntry entry;
  entry.event = eventOf(cows.front(), store::ReproEventKind::Insemination, "Insémination");
  entry.checkDate = "05/04/2024";
  std::int32_t recNo = 0;
  {
    // The block ends the commit before the snapshot is taken, so the insemination belongs to the
    // farm as found and putBack brings it back after each deletion.
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    const repro::EventSaved saved = repro::saveEvent(commit, entry);
    if (!saved.ok() || !commit.finish()) return state.SkipWithError("the insemination to delete");
    recNo = saved.recNo;
  }
  FarmAsFound farm;
  farm.keepSlot(store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength), recNo);
  const store::SlotFile agenda(store::AgendaPath, store::AgendaRecord::SlotLength);
  // The insemination's reminders were appended at the end of the agenda, so its last six slots are
  // kept. With 100 slots these are 95 to 100; with 3, max raises the start from -2 to 1; an empty
  // agenda keeps none.
  for (std::int32_t n = std::max(1, agenda.slotCount() - 5); n <= agenda.slotCount(); ++n)
    farm.keepSlot(agenda, n);
  timeSaves(state, farm, [&] {
    repro::EventDeletion d;
    // The same record number can be deleted at each run because its slot has been put back in
    // between.
    d.recNo = recNo;
    d.animalNo = cows.front().RecNo;
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    return repro::deleteEvent(commit, d).ok() && commit.finish().ok();
  });
}
BENCHMARK(BM_EventDeletion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// One animal weighed, written as the weighing window writes it: the record appended, then its
// counter, as one save.
void BM_WeighingOfOneAnimal(benchmark::State& state) {
  largeFarm();
  // No slot needs keeping: the record goes in at a new number, so cutting the file and restoring
  // the small counter file undo the whole save.
  FarmAsFound farm;
  timeSaves(state, farm, [&] {
    if (!store::makeFolder("Production")) return false;
    store::RecordFile<store::WeighingRecord> file(store::WeighingFile);
    const std::int32_t n = store::nextRecordNo(store::WeighingCounter, file.slots());
    store::WeighingRecord w = store::WeighingRecord::birthWeighing(
        static_cast<std::int16_t>(n), "FR 9999999991", 0, "Veau", "Génisses < 1 an", "", "15/03/2024", "40");
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    commit.keepAhead(file.slots(), {});
    commit.keepAhead({store::WeighingCounter});
    // The order matters: the counter is written only once the record is, so a failed record never
    // leaves the counter pointing at it.
    return file.write(commit, n, w).ok() && commit.writeCounter(store::WeighingCounter, n).ok() &&
           commit.finish().ok();
  });
}
BENCHMARK(BM_WeighingOfOneAnimal)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

void BM_ChangeOfLot(benchmark::State& state) {
  largeFarm();
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  std::int32_t animalNo = 1;
  // Stops at the first animal neither deleted nor gone, so the farm must hold at least one.
  while (store::isDeleted(animals.read(animalNo).NationalNo) || store::hasLeft(animals.read(animalNo)))
    ++animalNo;
  const store::AnimalRecord a = animals.read(animalNo);
  FarmAsFound farm;
  farm.keepSlot(animals.slots(), animalNo);
  timeSaves(state, farm, [&] {
    movements::LotChange c;
    c.animalNo = animalNo;
    c.shownNo = store::shownNationalNo(a);
    c.lot = "Lot de printemps";
    c.location1 = "Pré du bas";
    c.date = "15/03/2024";
    // changeLot is given no commit, unlike the other saves here, so its result alone decides
    // whether the run succeeded.
    return movements::changeLot(c).ok();
  });
}
BENCHMARK(BM_ChangeOfLot)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

// The reproduction register on a large farm (8,000 animals, 30,000 events over 20 years, 20,000
// reminders): one reload and the sorts of both grids against reading the bytes of the animal and
// event files, at that size and a quarter of it, and a deletion with its pass over the agenda.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "repro/calf_pedigree.h"
#include "repro/event_save.h"
#include "repro/repro.h"
#include "session/session.h"
#include "store/commit.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/repro_records.h"

namespace {

// Answers every question with Yes.
class YesToAll : public forms::Frontend {
 public:
  int messageBox(const forms::MessageBoxRequest&) override { return forms::mb::Yes; }
};

// The register on the large farm of `animals` animals (8,000 unless a benchmark runs at two
// sizes, 2,000 and 8,000).
repro::Repro& largeRegister(int animals = 8000) {
  bench_support::useLargeFarm(animals);
  static const bool started = [] {
    session::reset();
    session::g_RefDate = "15/03/2024";
    static YesToAll yes;
    forms::rt().setFrontend(&yes);
    return true;
  }();
  benchmark::DoNotOptimize(started);
  return forms::rt().form<repro::Repro>();
}

// The yardstick of the reload and the sorts: the animal and event files read into a buffer each.
void BM_ReadReproFileBytes(benchmark::State& state) {
  largeRegister(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench_support::readWhole({store::AnimalsFile, store::ReproFile}));
  }
}
BENCHMARK(BM_ReadReproFileBytes)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_ReloadRegister(benchmark::State& state) {
  auto& reg = largeRegister(static_cast<int>(state.range(0)));
  for (auto _ : state) reg.Recharge();
  state.counters["events"] = reg.Grid1.rows() - 1;
  state.counters["females"] = reg.Grid2.rows() - 1;
}
BENCHMARK(BM_ReloadRegister)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A sort of one of the two grids, ascending and descending in turn; `afterReload`: each sort the
// first after a reload, which also writes the rows the reload left to be written when shown.
void sortGrid(benchmark::State& state, bool females, int column, bool afterReload) {
  auto& reg = largeRegister(static_cast<int>(state.range(0)));
  reg.Recharge();
  bool descending = false;
  for (auto _ : state) {
    if (afterReload) {
      state.PauseTiming();
      reg.Recharge();
      state.ResumeTiming();
    }
    reg.ClickedColumn = column;
    if (females && descending)
      reg.MenuFlotTriMoins2_Click();
    else if (females)
      reg.MenuFlotTriPlus2_Click();
    else if (descending)
      reg.MenuFlotTriMoins_Click();
    else
      reg.MenuFlotTriPlus_Click();
    descending = !descending;
  }
  state.counters["rows"] = (females ? reg.Grid2 : reg.Grid1).rows() - 1;
}

void BM_SortFemalesByAge(benchmark::State& state) { sortGrid(state, true, 7, false); }
BENCHMARK(BM_SortFemalesByAge)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_SortFemalesAfterReload(benchmark::State& state) { sortGrid(state, true, 7, true); }
BENCHMARK(BM_SortFemalesAfterReload)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// On the date of each female's last event ("Dern. Even."): the one females sort that passes over
// the events.
void BM_SortFemalesOnLastEvent(benchmark::State& state) { sortGrid(state, true, 9, false); }
BENCHMARK(BM_SortFemalesOnLastEvent)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The events of the period on their insemination date ("I-S-T"), those of other kinds last.
void BM_SortEventsOnDate(benchmark::State& state) { sortGrid(state, false, 9, false); }
BENCHMARK(BM_SortEventsOnDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_SortEventsAfterReload(benchmark::State& state) { sortGrid(state, false, 9, true); }
BENCHMARK(BM_SortEventsAfterReload)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DeleteEvent(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  for (auto _ : state) {
    state.PauseTiming();
    // The newest event still listed, as a double click would select it.
    reg.Grid1.setRowSel(1);
    const bool listed = reg.Grid1.textMatrix(1, 0) != "";
    state.ResumeTiming();
    if (!listed) {
      state.SkipWithError("no event left to delete");
      break;
    }
    reg.MenuFlotEffacer_Click();
  }
}
BENCHMARK(BM_DeleteEvent)->Unit(benchmark::kMillisecond)->Iterations(20);

// What saving an event reads: the agenda, the events and the states (and the animals for a calf).
void BM_ReadEventSaveBytes(benchmark::State& state) {
  largeRegister();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        bench_support::readWhole({store::AgendaPath, store::ReproFile, store::EtatFile}));
}
BENCHMARK(BM_ReadEventSaveBytes)->Unit(benchmark::kMillisecond);

void BM_ReadCalfSaveBytes(benchmark::State& state) {
  largeRegister();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        bench_support::readWhole({store::AgendaPath, store::ReproFile, store::EtatFile, store::AnimalsFile}));
}
BENCHMARK(BM_ReadCalfSaveBytes)->Unit(benchmark::kMillisecond);

// The files an insemination of the first female writes: her reminders retired, her pending
// calving cancelled, the event and its two reminders appended.
void BM_SaveInsemination(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  const std::string shown = reg.Grid2.textMatrix(1, 2);
  for (auto _ : state) {
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    if (!repro::retireFemaleReminders(shown, false, commit) || !repro::cancelLatestDueDate(shown, commit)) {
      state.SkipWithError("write failed");
      break;
    }
    store::ReproRecord e;
    e.ShownNationalNo = shown;
    e.EventKind = 2;
    e.EventLabel = "Insémination";
    e.EventDate = "01/03/2024";
    e.CheckDate = "21/03/2024";
    e.DueDate = "06/12/2024";
    const auto appended = repro::appendEvent(e, commit);
    for (const auto& p : repro::entryReminders(e.EventLabel))
      benchmark::DoNotOptimize(repro::appendReminder(
          {e.CheckDate, p.subject, shown, "", "", static_cast<std::int16_t>(appended.recNo)}, commit));
    benchmark::DoNotOptimize(commit.finish());
  }
}
BENCHMARK(BM_SaveInsemination)->Unit(benchmark::kMillisecond)->Iterations(20);

// The passes of an insemination alone (nothing to retire or cancel): what the save costs beyond
// its synced writes.
void BM_EventSavePasses(benchmark::State& state) {
  largeRegister();
  for (auto _ : state) {
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    benchmark::DoNotOptimize(repro::retireFemaleReminders("ZZ 0000000000", false, commit));
    benchmark::DoNotOptimize(repro::cancelLatestDueDate("ZZ 0000000000", commit));
    benchmark::DoNotOptimize(store::nextRecordNo(
        store::ReproCounter, store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength)));
  }
}
BENCHMARK(BM_EventSavePasses)->Unit(benchmark::kMillisecond);

// The dam's side of a calf save on the large farm: the animals scanned for the calf's number,
// her reminders, lactation, state, category, drying-off reminder, catalogue and calving event.
void BM_SaveCalving(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  const std::string shown = reg.Grid2.textMatrix(1, 2);
  for (auto _ : state) {
    store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
    int same = 0;
    for (const auto& a : animals.readAll(
             store::countedRecords(store::AnimalsCounterFile,
                                   store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength))))
      same += a.NationalNo == "0000000000";
    benchmark::DoNotOptimize(same);
    // The bench measures the passes; a failed write on the bench folder is of no interest.
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    (void)repro::retireFemaleReminders(shown, false, commit);
    const auto dam = repro::UpdateDamLactation(9, shown, "01/03/2024", "2", commit);
    (void)repro::AddDryOffReminder(shown, "", "01/03/2024", "", commit);
    (void)repro::AddDamToFemaleCatalogue(dam.animalNo, "2", nullptr, commit);
    store::ReproRecord e;
    e.ShownNationalNo = shown;
    e.EventKind = 9;
    e.EventDate = "01/03/2024";
    benchmark::DoNotOptimize(repro::appendEvent(e, commit));
    benchmark::DoNotOptimize(commit.finish());
  }
}
BENCHMARK(BM_SaveCalving)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// What the calf's pedigree reads when it opens: the dam's last service in one pass over the
// events, then the bull's catalogue entry.
void BM_CalfPedigreeSearch(benchmark::State& state) {
  largeRegister();
  for (auto _ : state) {
    const auto bull = repro::lastServiceBull(1);
    benchmark::DoNotOptimize(bull);
    benchmark::DoNotOptimize(repro::breedingMaleShownAs(bull ? bull->nationalNo : "FR 0000000001"));
  }
}
BENCHMARK(BM_CalfPedigreeSearch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

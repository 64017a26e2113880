// The lot animal lists and the herd list on a large farm (8,000 animals over 60 lots). Each
// benchmark names its yardstick:
// - opening the list of a lot of 150 animals and opening the herd list, each round in memory
//   given back to the system first, as the first opening after the program starts, against
//   BM_ReadAnimalFilesIntoFreshMemory, the animal, pedigree and exit files read into fresh memory;
// - a "Chercher" over the whole animal file (the females), against BM_PlainScanOfSexes, the same
//   field of every animal compared in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "base/convert.h"
#include "forms/forms.h"
#include "movements/mouvements.h"
#include "movements/mouvements_lot.h"
#include "movements/mouvements_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"

namespace {

movements::Mouvements& largeFarm() {
  static movements::Mouvements* main = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    auto& m = forms::rt().form<movements::Mouvements>();
    m.Grid1.setRow(m.rowOfLot(1));  // the lot of 150 animals
    return &m;
  }();
  return *main;
}

// The window opened afresh: the one open before unloaded and freed within an event, as a click on
// its "Fermer" would, and the memory it held given back.
template <class W>
W& reopened(benchmark::State& state) {
  state.PauseTiming();
  forms::rt().event([] {
    if (forms::Form* old = forms::rt().find(W::FormName)) old->Unload();
  });
  state.ResumeTiming();
  bench_support::giveMemoryBack(state);
  return forms::rt().form<W>();
}

// The yardstick of an opening: the bytes of the animal, pedigree and exit files.
void BM_ReadAnimalFilesIntoFreshMemory(benchmark::State& state) {
  largeFarm();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bench_support::giveMemoryBack(state);
    bytes = bench_support::readAnimalFilesIntoFreshMemory();
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadAnimalFilesIntoFreshMemory)->Unit(benchmark::kMillisecond);

// Yardstick: BM_ReadAnimalFilesIntoFreshMemory.
void BM_OpenLotList(benchmark::State& state) {
  largeFarm();
  int rows = 0;
  for (auto _ : state) rows = reopened<movements::Mouvements_Lot0>(state).Grid1.rows();
  state.counters["rows"] = rows - 1;
}
BENCHMARK(BM_OpenLotList)->Unit(benchmark::kMillisecond);

// Yardstick: BM_ReadAnimalFilesIntoFreshMemory. The lot list is closed first: the herd list
// reads the animal files itself instead of sharing the fields the lot list holds.
void BM_OpenHerdList(benchmark::State& state) {
  largeFarm();
  forms::rt().event([] {
    if (forms::Form* lot = forms::rt().find(movements::Mouvements_Lot0::FormName)) lot->Unload();
  });
  int rows = 0;
  for (auto _ : state) rows = reopened<movements::Mouvements_Troupeau>(state).Grid1.rows();
  state.counters["rows"] = rows - 1;
}
BENCHMARK(BM_OpenHerdList)->Unit(benchmark::kMillisecond);

// Yardstick: BM_PlainScanOfSexes.
void BM_LotListSearch(benchmark::State& state) {
  largeFarm();
  auto& list = forms::rt().form<movements::Mouvements_Lot0>();
  list.m_ChosenColumn = 4;  // the females of the whole herd
  list.Search.Option4(1).setValue(true);
  for (auto _ : state) forms::rt().event([&] { list.CommandChercher_Click(4); });
  state.counters["rows"] = list.Grid1.rows() - 1;
}
BENCHMARK(BM_LotListSearch)->Unit(benchmark::kMillisecond);

// The sex of every animal with a national number, held in memory before the timing: the females
// counted.
void BM_PlainScanOfSexes(benchmark::State& state) {
  largeFarm();
  const auto count = store::readCounter(store::AnimalsCounterFile);
  std::vector<std::string> sexes;
  for (const auto& a : store::RecordFile<store::AnimalRecord>(store::AnimalsFile).readAll(count))
    if (store::isListedNationalNo(a.NationalNo)) sexes.push_back(base::trim(a.Sex));
  std::size_t females = 0;
  for (auto _ : state) {
    females = 0;
    for (const std::string& s : sexes) females += s == "F" ? 1 : 0;
    benchmark::DoNotOptimize(females);
  }
  state.counters["rows"] = static_cast<double>(females);
}
BENCHMARK(BM_PlainScanOfSexes)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

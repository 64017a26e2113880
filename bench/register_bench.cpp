// The animal register on a large farm (8,000 animals). Each benchmark names its yardstick:
// - opening the register (reading the three parallel files and filling the grid), each round in
//   memory given back to the system first, as the first opening after the program starts,
//   against BM_ReadRegisterFilesIntoFreshMemory, the same files read into fresh memory;
// - a reload of the unchanged register, against the same;
// - the column sorts, against BM_PlainSortOfNames / BM_PlainSortOfBirthDates, the same keys
//   sorted in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "register/identification.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "ui/animal_list.h"

namespace {

constexpr int NameColumn = 3, BirthDateColumn = 23;

// The register on the large farm of `animals` animals (8,000 unless a benchmark runs at two
// sizes, 2,000 and 8,000).
herd::Identification& largeRegister(int animals = 8000) {
  bench_support::useLargeFarm(animals);
  static const bool started = [] {
    session::reset();
    session::g_RefDate = "15/03/2024";
    session::g_ShowExited = 1;
    return true;
  }();
  benchmark::DoNotOptimize(started);
  return forms::rt().form<herd::Identification>();
}

// The yardstick of an opening: the bytes of the animal, pedigree and exit files.
void BM_ReadRegisterFilesIntoFreshMemory(benchmark::State& state) {
  largeRegister(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bench_support::giveMemoryBack(state);
    bytes = bench_support::readAnimalFilesIntoFreshMemory();
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadRegisterFilesIntoFreshMemory)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Yardstick: BM_ReadRegisterFilesIntoFreshMemory.
void BM_OpenRegister(benchmark::State& state) {
  largeRegister(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh window each time, as when the user opens the register: nothing cached. The old one
    // is unloaded and freed within an event, as a click on its "Fermer" would, and the memory it
    // held given back.
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(herd::Identification::FormName)) old->Unload();
    });
    state.ResumeTiming();
    bench_support::giveMemoryBack(state);
    auto& fresh = forms::rt().form<herd::Identification>();
    if (fresh.Grid1.rows() != 2) {
      state.SkipWithError("the register window was not opened afresh");
      break;
    }
    fresh.Recharge();
  }
  state.counters["rows"] = forms::rt().form<herd::Identification>().Grid1.rows() - 1;
}
BENCHMARK(BM_OpenRegister)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Yardstick: BM_ReadRegisterFilesIntoFreshMemory.
void BM_ReloadUnchangedRegister(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  for (auto _ : state) reg.Recharge();
}
BENCHMARK(BM_ReloadUnchangedRegister)->Unit(benchmark::kMillisecond);

void sortOn(benchmark::State& state, int column) {
  auto& reg = largeRegister(static_cast<int>(state.range(0)));
  reg.Recharge();
  bool descending = false;
  for (auto _ : state) {
    reg.SearchColumn = column;
    if (descending)
      reg.MenuTitresTriMoins_Click();
    else
      reg.MenuTitresTriPlus_Click();
    descending = !descending;
  }
  state.counters["rows"] = reg.Grid1.rows() - 1;
}

// Yardstick: BM_PlainSortOfNames.
void BM_SortOnName(benchmark::State& state) { sortOn(state, NameColumn); }
BENCHMARK(BM_SortOnName)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Yardstick: BM_PlainSortOfBirthDates.
void BM_SortOnBirthDate(benchmark::State& state) { sortOn(state, BirthDateColumn); }
BENCHMARK(BM_SortOnBirthDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The sort keys of a column for the register's rows (every animal with a national number), taken
// from the decoded records before the timing.
std::vector<ui::SortKey> keysOf(int column, int animals) {
  largeRegister(animals);
  const auto count = store::readCounter(store::AnimalsCounterFile);
  const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).readAll(count);
  const auto g = store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).readAll(count);
  const auto e = store::RecordFile<store::ExitRecord>(store::ExitsFile).readAll(count);
  std::vector<ui::SortKey> keys;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!store::isListedNationalNo(a[i].NationalNo)) continue;
    if (auto key = ui::AnimalListKey(column, a[i], g[i], e[i], session::g_RefDate)) keys.push_back(*key);
  }
  return keys;
}

// The rows' order by their keys in memory, up then down, as the register's sorts alternate.
void plainSort(benchmark::State& state, int column) {
  const std::vector<ui::SortKey> keys = keysOf(column, static_cast<int>(state.range(0)));
  std::vector<int> order(keys.size());
  bool descending = false;
  for (auto _ : state) {
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      const auto& kx = keys[static_cast<std::size_t>(x)];
      const auto& ky = keys[static_cast<std::size_t>(y)];
      if (kx.absent != ky.absent) return ky.absent;
      return descending ? ky.text < kx.text : kx.text < ky.text;
    });
    benchmark::DoNotOptimize(order.data());
    descending = !descending;
  }
  state.counters["rows"] = static_cast<double>(keys.size());
}

void BM_PlainSortOfNames(benchmark::State& state) { plainSort(state, NameColumn); }
BENCHMARK(BM_PlainSortOfNames)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_PlainSortOfBirthDates(benchmark::State& state) { plainSort(state, BirthDateColumn); }
BENCHMARK(BM_PlainSortOfBirthDates)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The milk files of a large farm (30,000 controls, 8,000 lactations, 1,000 cows in lactation):
// each cow's newest control in one pass, the whole register read, the milk register opened and the
// list of the cows in lactation loaded, against reading the bytes of the files they read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "production/lait.h"
#include "production/lait_liste_troupeau.h"
#include "production/milk_rules.h"
#include "session/session.h"
#include "store/records.h"

namespace {

void largeFarm() {
  static const bool written = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    return true;
  }();
  benchmark::DoNotOptimize(written);
}

void BM_ReadMilkControlBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::readWhole({store::MilkControlFile}));
}
BENCHMARK(BM_ReadMilkControlBytes)->Unit(benchmark::kMillisecond);

void BM_NewestControlOfEachCow(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    const auto newest = milk::NewestControls::read(store::readCounter(store::MilkControlCounter));
    if (newest.size() != 1000) state.SkipWithError("every cow in lactation has a control");
    benchmark::DoNotOptimize(newest.size());
  }
}
BENCHMARK(BM_NewestControlOfEachCow)->Unit(benchmark::kMillisecond);

void BM_ReadWholeRegister(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    const store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
    const auto all = file.readAll(store::readCounter(store::MilkControlCounter));
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_ReadWholeRegister)->Unit(benchmark::kMillisecond);

void BM_ReadHerdListBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        bench_support::readWhole({store::AnimalsFile, store::EtatFile, store::MilkControlFile}));
}
BENCHMARK(BM_ReadHerdListBytes)->Unit(benchmark::kMillisecond);

// Opening the milk register: the whole file listed, newest first, in the grid.
void BM_OpenMilkRegister(benchmark::State& state) {
  largeFarm();
  auto& reg = forms::rt().form<milk::Lait>();
  for (auto _ : state) reg.RefreshMilkRegister();
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_OpenMilkRegister)->Unit(benchmark::kMillisecond);

// One load of the cows in lactation: animals, states and each cow's newest control.
void BM_LoadLactatingHerd(benchmark::State& state) {
  largeFarm();
  auto& list = forms::rt().form<milk::Lait_ListeTroupeau>();
  for (auto _ : state) list.LoadLactatingHerd();
  state.counters["rows"] = list.Grid1.rows() - 1;
}
BENCHMARK(BM_LoadLactatingHerd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The meat register on a large farm (8,000 animals, 30,000 weighings): opening the register and
// loading the herd list for weighings, against reading their files' bytes alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "production/viande.h"
#include "production/viande_liste_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"

namespace {

void largeFarm() {
  static const bool written = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    session::g_ShowExited = 1;
    return true;
  }();
  (void)written;
}

void BM_ReadWeighingFileBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::readWhole({store::WeighingFile}));
}
BENCHMARK(BM_ReadWeighingFileBytes)->Unit(benchmark::kMillisecond);

// Opening the window: its load and the refresh of its first activation, over the default period
// (the last 365 days).
void BM_OpenMeatRegister(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(production::Viande::FormName)) old->Unload();
    });
    state.ResumeTiming();
    forms::rt().form<production::Viande>().RefreshMeatRegister();
  }
  state.counters["rows"] = forms::rt().form<production::Viande>().Grid1.rows() - 1;
}
BENCHMARK(BM_OpenMeatRegister)->Unit(benchmark::kMillisecond);

// One refresh listing every weighing of the 20 years.
void BM_RefreshWholePeriod(benchmark::State& state) {
  largeFarm();
  auto& reg = forms::rt().form<production::Viande>();
  reg.MaskEdBoxDate(2).setText("01/01/2000");
  for (auto _ : state) reg.RefreshMeatRegister();
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_RefreshWholePeriod)->Unit(benchmark::kMillisecond);

// A search over the whole 20-year register: the date frame with a period that keeps every row,
// each round starting from the whole register again.
void BM_SearchWholeRegister(benchmark::State& state) {
  largeFarm();
  auto& reg = forms::rt().form<production::Viande>();
  reg.MaskEdBoxDate(2).setText("01/01/2000");
  reg.ClickedColumn = 5;
  reg.MaskEdBoxDate(0).setText("01/01/1990");
  reg.MaskEdBoxDate(1).setText("15/03/2024");
  for (auto _ : state) {
    state.PauseTiming();
    reg.RefreshMeatRegister();
    state.ResumeTiming();
    reg.CommandChercher_Click(8);
  }
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_SearchWholeRegister)->Unit(benchmark::kMillisecond);

void BM_ReadHerdListFileBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench_support::readWhole({store::AnimalsFile, store::WeighingFile}));
}
BENCHMARK(BM_ReadHerdListFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadHerdList(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(production::Viande_ListeTroupeau::FormName)) old->Unload();
    });
    state.ResumeTiming();
    forms::rt().form<production::Viande_ListeTroupeau>();  // the load fills the list
  }
  state.counters["rows"] = forms::rt().form<production::Viande_ListeTroupeau>().Grid1.rows() - 1;
}
BENCHMARK(BM_LoadHerdList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

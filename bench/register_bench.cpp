// The animal register on a large farm (8,000 animals): opening it (reading the three parallel
// files and filling the grid) against reading the files' bytes alone, and the column sorts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/globals.h"
#include "forms/forms.h"
#include "register/identification.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "bench/support/large_farm.h"

namespace {

app::Identification& largeRegister() {
  static app::Identification* reg = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "telmaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    bench_support::writeLargeFarm(pattern, 8000);
    app::resetGlobals();
    app::g_RefDate = "15/03/2024";
    app::g_ShowExited = 1;
    return &forms::rt().form<app::Identification>();
  }();
  return *reg;
}

void BM_ReadRegisterFileBytes(benchmark::State& state) {
  largeRegister();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const char* f : {store::AnimalsFile, store::GenealogyFile, store::ExitsFile})
      bytes += store::readFile(f).value_or("").size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadRegisterFileBytes)->Unit(benchmark::kMillisecond);

void BM_OpenRegister(benchmark::State& state) {
  auto& reg = largeRegister();
  for (auto _ : state) reg.Recharge();
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_OpenRegister)->Unit(benchmark::kMillisecond);

void sortOn(benchmark::State& state, int column) {
  auto& reg = largeRegister();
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

void BM_SortOnName(benchmark::State& state) { sortOn(state, 3); }
BENCHMARK(BM_SortOnName)->Unit(benchmark::kMillisecond);

void BM_SortOnBirthDate(benchmark::State& state) { sortOn(state, 23); }
BENCHMARK(BM_SortOnBirthDate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The animal register on a large farm (8,000 animals): opening it (reading the three parallel
// files and filling the grid) against reading the files' bytes alone, and the column sorts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/session.h"
#include "forms/forms.h"
#include "register/identification.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "bench/support/large_farm.h"

namespace {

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

void BM_ReadRegisterFileBytes(benchmark::State& state) {
  largeRegister(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Each file read whole into a buffer of its size: the least any reader of these bytes pays.
    std::size_t bytes = 0;
    for (const char* f : {store::AnimalsFile, store::GenealogyFile, store::ExitsFile}) {
      std::ifstream in(store::pathOf(f), std::ios::binary | std::ios::ate);
      std::string buf(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0);
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      bytes += buf.size();
      benchmark::DoNotOptimize(buf.data());
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadRegisterFileBytes)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_OpenRegister(benchmark::State& state) {
  largeRegister();
  for (auto _ : state) {
    // A fresh window each time, as when the user opens the register: nothing cached. The old one
    // is unloaded and freed within an event, as a click on its "Fermer" would.
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(herd::Identification::FormName)) old->Unload();
    });
    auto& fresh = forms::rt().form<herd::Identification>();
    if (fresh.Grid1.rows() != 2) {
      state.SkipWithError("the register window was not opened afresh");
      break;
    }
    state.ResumeTiming();
    fresh.Recharge();
  }
  state.counters["rows"] = forms::rt().form<herd::Identification>().Grid1.rows() - 1;
}
BENCHMARK(BM_OpenRegister)->Unit(benchmark::kMillisecond);

void BM_ReloadUnchangedRegister(benchmark::State& state) {
  auto& reg = forms::rt().form<herd::Identification>();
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

void BM_SortOnName(benchmark::State& state) { sortOn(state, 3); }
BENCHMARK(BM_SortOnName)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_SortOnBirthDate(benchmark::State& state) { sortOn(state, 23); }
BENCHMARK(BM_SortOnBirthDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The breeding-female catalogue on a large farm's catalogues (2,000 females, 300 males): its
// load, which sorts the list and fills the slots' pick lists in one pass over each catalogue, and
// the reload each return to the window makes, the entry kept.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "propositions/prop_anim_repro.h"
#include "session/session.h"
#include "store/files.h"

namespace {

void largeCatalogues() {
  static const bool written = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    return true;
  }();
  (void)written;
}

propositions::ReproducerCatalogue& females() {
  return dynamic_cast<propositions::ReproducerCatalogue&>(forms::rt().form("PropAnimReproFem"));
}

void BM_OpenFemaleCatalogue(benchmark::State& state) {
  largeCatalogues();
  for (auto _ : state) {
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find("PropAnimReproFem")) old->Unload();
    });
    state.ResumeTiming();
    auto& w = females();
    if (w.List0.listCount() == 0 || w.slots.Combo(26).listCount() == 0) std::abort();
    benchmark::DoNotOptimize(&w);
  }
}
BENCHMARK(BM_OpenFemaleCatalogue)->Unit(benchmark::kMillisecond);

void BM_NameBoxReloadKeepingTheEntry(benchmark::State& state) {
  largeCatalogues();
  auto& w = females();
  w.Text1(2).setText("1234567890");
  for (auto _ : state) {
    // Entering the name box reloads every list and keeps what is typed.
    w.Text1_GotFocus(0);
    if (w.Text1(2).text().empty()) std::abort();
  }
}
BENCHMARK(BM_NameBoxReloadKeepingTheEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The pedigree window on a large farm's catalogues (2,000 breeding females, 300 males): its load,
// which fills the fourteen slots' pick lists in one pass over each catalogue, and one pick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "register/ident_genealogie.h"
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

void BM_OpenPedigreeWindow(benchmark::State& state) {
  largeCatalogues();
  for (auto _ : state) {
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(herd::Ident_Généalogie::FormName)) old->Unload();
    });
    state.ResumeTiming();
    auto& w = forms::rt().form<herd::Ident_Généalogie>();
    if (w.slots.Combo(24).listCount() == 0) std::abort();
    benchmark::DoNotOptimize(&w);
  }
}
BENCHMARK(BM_OpenPedigreeWindow)->Unit(benchmark::kMillisecond);

void BM_PickTheDam(benchmark::State& state) {
  largeCatalogues();
  auto& w = forms::rt().form<herd::Ident_Généalogie>();
  const int last = w.slots.Combo(1).listCount() - 1;
  for (auto _ : state) {
    forms::rt().event([&] { w.slots.Combo(1).setListIndex(last); });
    if (w.slots.Combo(5).text().empty()) std::abort();
  }
}
BENCHMARK(BM_PickTheDam)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

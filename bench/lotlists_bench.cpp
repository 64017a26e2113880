// The lot animal lists and the herd list on a large farm (8,000 animals over 60 lots): opening the
// list of a lot of 150 animals, a "Chercher" over the whole animal file, opening the herd list, and
// for comparison reading the bytes of the three animal files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "movements/mouvements.h"
#include "movements/mouvements_lot.h"
#include "movements/mouvements_troupeau.h"
#include "session/movements.h"
#include "session/session.h"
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

template <class W>
W& reopened(benchmark::State& state) {
  state.PauseTiming();
  forms::rt().event([] {
    if (forms::Form* old = forms::rt().find(W::FormName)) old->Unload();
  });
  state.ResumeTiming();
  return forms::rt().form<W>();
}

void BM_OpenLotList(benchmark::State& state) {
  largeFarm();
  int rows = 0;
  for (auto _ : state) rows = reopened<movements::Mouvements_Lot0>(state).Grid1.rows();
  state.counters["rows"] = rows - 1;
}
BENCHMARK(BM_OpenLotList)->Unit(benchmark::kMillisecond);

void BM_LotListSearch(benchmark::State& state) {
  largeFarm();
  auto& list = forms::rt().form<movements::Mouvements_Lot0>();
  list.m_ChosenColumn = 4;  // the females of the whole herd
  list.Search.Option4(1).setValue(true);
  for (auto _ : state) forms::rt().event([&] { list.CommandChercher_Click(4); });
  state.counters["rows"] = list.Grid1.rows() - 1;
}
BENCHMARK(BM_LotListSearch)->Unit(benchmark::kMillisecond);

void BM_OpenHerdList(benchmark::State& state) {
  largeFarm();
  int rows = 0;
  for (auto _ : state) rows = reopened<movements::Mouvements_Troupeau>(state).Grid1.rows();
  state.counters["rows"] = rows - 1;
}
BENCHMARK(BM_OpenHerdList)->Unit(benchmark::kMillisecond);

// The yardstick: the bytes of the animal, pedigree and exit files read once.
void BM_ReadAnimalFiles(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const char* f : {"Identite/Identites.fic", "Identite/Généa.fic", "Identite/Sorties.fic"})
      bytes += store::readFile(f).value_or("").size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadAnimalFiles)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

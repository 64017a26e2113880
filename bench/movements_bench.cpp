// The lot movements on a large farm (60 lots, 10,000 stays, 8,000 animals): opening the movements
// window and the registers, and saving the move of a lot of 150 animals.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "movements/mouvements.h"
#include "movements/mouvements_lots.h"
#include "movements/registers.h"
#include "session/movements.h"
#include "session/session.h"

namespace {

movements::Mouvements& largeFarm() {
  static movements::Mouvements* main = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    return &forms::rt().form<movements::Mouvements>();
  }();
  return *main;
}

// A fresh window each time, as when the user opens it: the old one unloaded within an event.
template <class W>
W& reopened(benchmark::State& state) {
  state.PauseTiming();
  forms::rt().event([] {
    if (forms::Form* old = forms::rt().find(W::FormName)) old->Unload();
  });
  state.ResumeTiming();
  return forms::rt().form<W>();
}

void BM_OpenMouvements(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(reopened<movements::Mouvements>(state).Grid1.rows());
}
BENCHMARK(BM_OpenMouvements)->Unit(benchmark::kMillisecond);

template <class W>
void BM_OpenRegister(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(reopened<W>(state).Grid1.rows());
}
BENCHMARK_TEMPLATE(BM_OpenRegister, movements::Mvts_Lots_Histo)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenRegister, movements::Mvts_Bat_Histo)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenRegister, movements::Mvts_Parc_Histo)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenRegister, movements::Mvts_Categ)->Unit(benchmark::kMillisecond);

void BM_MoveLotOf150(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    state.PauseTiming();
    session::g_CurLotRecNo = 1;
    auto& move = forms::rt().form<movements::Mouvements_Lots>();
    // The lot leaves on the day its present stay began, for the same day.
    const std::string day = move.MaskEdBoxDate(0).text();
    move.MaskEdBoxDate(1).setText(day);
    move.MaskEdBoxDate(2).setText(day);
    state.ResumeTiming();
    forms::rt().event([&] { move.Command1_Click(); });
    if (forms::rt().isLoaded(movements::Mouvements_Lots::FormName)) {
      state.SkipWithError("the move was not saved");
      break;
    }
  }
}
BENCHMARK(BM_MoveLotOf150)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
BENCHMARK_MAIN();

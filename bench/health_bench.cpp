// The health register on a large farm (8,000 animals, 30,000 interventions over 20 years, 30,000
// prescription lines): opening the register and the herd list against reading their files'
// bytes alone, the joining of prescription lines to an intervention, and the sort and searches of
// the register and the herd list. A benchmark that runs at two farm sizes (2,000 and 8,000
// animals) is set beside the read of its files at the same size: the register's sort and search
// beside BM_ReadMedicBytes, the herd list's search beside BM_ReadIdentitiesAndMedicBytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "health/sanitaire_carnet.h"
#include "health/sanitaire_liste_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/health_records.h"

namespace {

// The large farm of `animals` animals as the data root (8,000 unless a benchmark runs at two
// sizes, 2,000 and 8,000).
void largeFarm(int animals = 8000) {
  bench_support::useLargeFarm(animals);
  static const bool started = [] {
    session::reset();
    session::g_RefDate = "15/03/2024";
    session::g_ShowExited = 1;
    return true;
  }();
  benchmark::DoNotOptimize(started);
}

// The yardstick of the register's sort and search: the intervention file.
void BM_ReadMedicBytes(benchmark::State& state) {
  largeFarm(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::readWhole({store::InterventionsFile}));
}
BENCHMARK(BM_ReadMedicBytes)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_OpenHealthRegister(benchmark::State& state) {
  largeFarm();
  auto& reg = forms::rt().form<health::Sanitaire>();
  for (auto _ : state) reg.Recharge();
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_OpenHealthRegister)->Unit(benchmark::kMillisecond);

// The register opened and every row written, as a scroll to its end leaves it.
void BM_OpenHealthRegisterEveryRowWritten(benchmark::State& state) {
  largeFarm();
  auto& reg = forms::rt().form<health::Sanitaire>();
  for (auto _ : state) {
    reg.Recharge();
    reg.Grid1.realizeRows();
  }
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_OpenHealthRegisterEveryRowWritten)->Unit(benchmark::kMillisecond);

// The yardstick of the herd list and its search: the animal and intervention files.
void BM_ReadIdentitiesAndMedicBytes(benchmark::State& state) {
  largeFarm(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(bench_support::readWhole({store::AnimalsFile, store::InterventionsFile}));
}
BENCHMARK(BM_ReadIdentitiesAndMedicBytes)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_OpenHealthHerdList(benchmark::State& state) {
  largeFarm();
  auto& list = forms::rt().form<health::Sanitaire_ListeTroupeau>();
  for (auto _ : state) list.LoadHealthHerd();
  state.counters["rows"] = list.Grid1.rows() - 1;
}
BENCHMARK(BM_OpenHealthHerdList)->Unit(benchmark::kMillisecond);

// The register sorted on the intervention date, ascending and descending in turn.
void BM_SortRegisterOnDate(benchmark::State& state) {
  largeFarm(static_cast<int>(state.range(0)));
  auto& reg = forms::rt().form<health::Sanitaire>();
  reg.Recharge();
  bool descending = false;
  for (auto _ : state) {
    reg.ColonneChoisie = 6;
    if (descending)
      reg.MenuFlotTriMoins_Click();
    else
      reg.MenuFlotTriPlus_Click();
    descending = !descending;
  }
}
BENCHMARK(BM_SortRegisterOnDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_PrescriptionLinesOfOneIntervention(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(health::prescriptionLinesOf("7000"));
}
BENCHMARK(BM_PrescriptionLinesOfOneIntervention)->Unit(benchmark::kMillisecond);

// The bytes the prescription lines of one intervention are taken from.
void BM_ReadOrdoBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::readWhole({store::PrescriptionLinesFile}));
}
BENCHMARK(BM_ReadOrdoBytes)->Unit(benchmark::kMillisecond);

void BM_ReadMedicAndOrdoBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        bench_support::readWhole({store::InterventionsFile, store::PrescriptionLinesFile}));
}
BENCHMARK(BM_ReadMedicAndOrdoBytes)->Unit(benchmark::kMillisecond);

// The booklet over the 365 days up to the last intervention date.
void BM_BookletOneYear(benchmark::State& state) {
  largeFarm();
  auto& booklet = forms::rt().form<health::Sanitaire_Carnet>();
  booklet.PeriodStartKey = "20230101";
  booklet.PeriodEndKey = "20231231";
  for (auto _ : state) booklet.Recharge();
  state.counters["rows"] = booklet.Grid1.rows() - 1;
}
BENCHMARK(BM_BookletOneYear)->Unit(benchmark::kMillisecond);

// The register's rows of the default period narrowed on the intervention date, with a period
// that keeps every row; each round starts from the register loaded again.
void BM_SearchHealthRegisterOnDate(benchmark::State& state) {
  largeFarm(static_cast<int>(state.range(0)));
  auto& reg = forms::rt().form<health::Sanitaire>();
  reg.ColonneChoisie = 6;
  reg.MaskEdBoxDate(0).setText("01/01/1990");
  reg.MaskEdBoxDate(1).setText("15/03/2024");
  for (auto _ : state) {
    state.PauseTiming();
    reg.Recharge();
    state.ResumeTiming();
    reg.CommandChercher_Click(8);
  }
  state.counters["rows"] = reg.Grid1.rows() - 1;
}
BENCHMARK(BM_SearchHealthRegisterOnDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The herd list narrowed to the animals with an intervention in a twenty-year period.
void BM_SearchHealthHerdListOnDate(benchmark::State& state) {
  largeFarm(static_cast<int>(state.range(0)));
  auto& list = forms::rt().form<health::Sanitaire_ListeTroupeau>();
  list.ClickedColumn = 8;
  list.MaskEdBoxDate(0).setText("01/01/2004");
  list.MaskEdBoxDate(1).setText("15/03/2024");
  for (auto _ : state) {
    state.PauseTiming();
    list.LoadHealthHerd();
    state.ResumeTiming();
    list.CommandChercher_Click(8);
  }
  state.counters["rows"] = list.Grid1.rows() - 1;
}
BENCHMARK(BM_SearchHealthHerdListOnDate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

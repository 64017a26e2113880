// The reproduction register on a large farm (8,000 animals, 30,000 events over 20 years, 20,000
// reminders): one reload against reading the bytes of the animal and event files, a sort of the
// females, and a deletion with its pass over the agenda.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "repro/repro.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/repro_records.h"

namespace {

// Answers every question with Yes.
class YesToAll : public forms::Frontend {
 public:
  int messageBox(const forms::MessageBoxRequest&) override { return forms::mb::Yes; }
};

repro::Repro& largeRegister() {
  static repro::Repro* reg = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "telmaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    static YesToAll yes;
    forms::rt().setFrontend(&yes);
    return &forms::rt().form<repro::Repro>();
  }();
  return *reg;
}

void BM_ReadReproFileBytes(benchmark::State& state) {
  largeRegister();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const char* f : {store::AnimalsFile, store::ReproFile}) {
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
BENCHMARK(BM_ReadReproFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReloadRegister(benchmark::State& state) {
  auto& reg = largeRegister();
  for (auto _ : state) reg.Recharge();
  state.counters["events"] = reg.Grid1.rows() - 1;
  state.counters["females"] = reg.Grid2.rows() - 1;
}
BENCHMARK(BM_ReloadRegister)->Unit(benchmark::kMillisecond);

void BM_SortFemalesByAge(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  bool descending = false;
  for (auto _ : state) {
    reg.ClickedColumn = 7;
    if (descending)
      reg.MenuFlotTriMoins2_Click();
    else
      reg.MenuFlotTriPlus2_Click();
    descending = !descending;
  }
  state.counters["rows"] = reg.Grid2.rows() - 1;
}
BENCHMARK(BM_SortFemalesByAge)->Unit(benchmark::kMillisecond);

void BM_DeleteEvent(benchmark::State& state) {
  auto& reg = largeRegister();
  reg.Recharge();
  for (auto _ : state) {
    state.PauseTiming();
    // The newest event still listed, as a double click would select it.
    reg.Grid1.setRowSel(1);
    const bool listed = reg.Grid1.textMatrix(1, 0) != "";
    state.ResumeTiming();
    if (!listed) {
      state.SkipWithError("no event left to delete");
      break;
    }
    reg.MenuFlotEffacer_Click();
  }
}
BENCHMARK(BM_DeleteEvent)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

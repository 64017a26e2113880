// The present animals recap on a large farm (8,000 animals): counting the animals by category
// against reading the bytes of the animal file alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "propositions/prop_expl_anim.h"
#include "store/animal_records.h"
#include "store/files.h"

namespace {

void largeFarm() {
  static const bool written = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    return true;
  }();
  (void)written;
}

void BM_ReadAnimalFileBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::readWhole({store::AnimalsFile}));
}
BENCHMARK(BM_ReadAnimalFileBytes)->Unit(benchmark::kMillisecond);

void BM_PresentAnimalsRecap(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    auto rows = propositions::presentAnimalsRecap();
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PresentAnimalsRecap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

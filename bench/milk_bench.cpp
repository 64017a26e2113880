// The milk files of a large farm (30,000 controls, 8,000 lactations, 1,000 cows in lactation):
// each cow's newest control in one pass, and the whole register read, against the file's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/large_farm.h"
#include "production/milk_rules.h"
#include "store/records.h"

namespace {

void largeFarm() {
  static const bool written = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "telmaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    bench_support::writeLargeFarm(pattern, 8000);
    return true;
  }();
  benchmark::DoNotOptimize(written);
}

void BM_ReadMilkControlBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    std::ifstream in(store::pathOf(store::MilkControlFile), std::ios::binary | std::ios::ate);
    std::string buf(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_ReadMilkControlBytes)->Unit(benchmark::kMillisecond);

void BM_NewestControlOfEachCow(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    const auto newest = milk::NewestControls::read(store::readCounter(store::MilkControlCounter));
    if (newest.size() != 1000) state.SkipWithError("every cow in lactation has a control");
    benchmark::DoNotOptimize(newest.size());
  }
}
BENCHMARK(BM_NewestControlOfEachCow)->Unit(benchmark::kMillisecond);

void BM_ReadWholeRegister(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    const store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
    const auto all = file.readAll(store::readCounter(store::MilkControlCounter));
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_ReadWholeRegister)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

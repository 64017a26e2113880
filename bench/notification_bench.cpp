// The notification document and the career dossiers on a large farm (8,000 animals, twenty years
// of records): the document's lists, one dossier, and the dossiers of the print of all against
// reading the bytes of their eight files once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/fresh_memory.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "register/career_dossier.h"
#include "register/ident_notification.h"
#include "session/session.h"
#include "store/records.h"

namespace {

constexpr int kAnimals = 8000;

void largeFarm() {
  static const bool ready = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, kAnimals);
    session::reset();
    session::g_RefDate = "15/03/2024";
    return true;
  }();
  (void)ready;
}

// The eight files of the dossiers.
const char* const kCareerFiles[] = {store::AnimalsFile,   store::GenealogyFile,     store::ExitsFile,
                                    store::ReproFile,     store::InterventionsFile, store::PerformanceFile,
                                    store::LactationFile, store::WeighingFile};

void BM_ReadCareerFileBytes(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const char* f : kCareerFiles) bytes += bench_support::readWhole({f});
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadCareerFileBytes)->Unit(benchmark::kMillisecond);

void BM_NotificationRecharge(benchmark::State& state) {
  largeFarm();
  auto& window = forms::rt().form<herd::Ident_Notification>();
  for (auto _ : state) {
    window.Recharge();
    benchmark::DoNotOptimize(window.Grid2.textMatrix(0, 0).data());
  }
}
BENCHMARK(BM_NotificationRecharge)->Unit(benchmark::kMillisecond);

void BM_PendingNotificationCount(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) benchmark::DoNotOptimize(herd::PendingNotificationCount());
}
BENCHMARK(BM_PendingNotificationCount)->Unit(benchmark::kMillisecond);

void BM_OneCareerDossier(benchmark::State& state) {
  largeFarm();
  int n = 1;
  for (auto _ : state) {
    const herd::Dossier d = herd::careerDossierOf(n, session::g_RefDate);
    benchmark::DoNotOptimize(d.data());
    n = n % kAnimals + 1;
  }
}
BENCHMARK(BM_OneCareerDossier)->Unit(benchmark::kMillisecond);

// The dossiers of every animal as the print of all builds them (the printer aside): the files read
// once, the records grouped by animal.
void BM_AllCareerDossiers(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    std::size_t lines = 0;
    herd::forEachCareerDossier(
        kAnimals, session::g_RefDate,
        [&](std::int32_t, const std::string&, const herd::Dossier& d) { lines += d.size(); });
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_AllCareerDossiers)->Unit(benchmark::kMillisecond);

// The grouping alone: the five files of the other modules read once and grouped by animal.
void BM_CareerRecordsGrouped(benchmark::State& state) {
  largeFarm();
  for (auto _ : state) {
    const herd::CareerRecords records = herd::CareerRecords::all();
    benchmark::DoNotOptimize(&records);
  }
}
BENCHMARK(BM_CareerRecordsGrouped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

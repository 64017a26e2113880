// The milk appointment window on a large farm (8,000 animals): each activation reads the whole
// animal file for its animal pick list, with the object list and 200 lots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "appointments/appointment_window.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "session/session.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"

namespace {

void prepareFarm() {
  static const bool done = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-bench");
    bench_support::writeLargeFarm(pattern, 8000);
    session::reset();
    session::g_RefDate = "15/03/2024";
    // The milk objects as installed, and 200 lots.
    std::vector<store::ReferenceListRecord> objects(2);
    objects[0].Label = "Contrôle";
    objects[1].Label = "Divers";
    if (!store::makeFolder("Propos/Agendas") || !store::writeList("Propos/Agendas/Lait.fic", objects))
      std::abort();
    store::RecordFile<store::LotRecord> lots(store::LotsFile);
    store::Commit commit(store::SaveWords("un essai de vitesse"));
    for (std::int16_t n = 1; n <= 200; ++n) {
      store::LotRecord lot;
      lot.RecNo = n;
      lot.LotNo = n;
      lot.Name = "Lot " + std::to_string(n);
      if (!lots.write(commit, n, lot)) std::abort();
    }
    if (!commit.finish()) std::abort();
    if (!store::writeCounter(store::LastLotNoFile, 200)) std::abort();
    return true;
  }();
  (void)done;
}

// Opening the window from the main window's button: a fresh window, loaded and activated.
void BM_OpenLaitAgenda(benchmark::State& state) {
  prepareFarm();
  for (auto _ : state) {
    state.PauseTiming();
    forms::rt().event([] {
      if (forms::Form* old = forms::rt().find(appointments::Lait_Agenda::FormName)) old->Unload();
    });
    state.ResumeTiming();
    forms::rt().event([] { forms::rt().form(appointments::Lait_Agenda::FormName).Show(); });
  }
  auto& window = forms::rt().form<appointments::Lait_Agenda>();
  state.counters["animals"] = window.Combo1(1).listCount();
  state.counters["lots"] = window.Combo1(2).listCount();
  if (window.Combo1(1).listCount() < 7000) state.SkipWithError("the animal list was not filled");
}
BENCHMARK(BM_OpenLaitAgenda)->Unit(benchmark::kMillisecond);

// Coming back to the open window: the three lists read again.
void BM_ReactivateLaitAgenda(benchmark::State& state) {
  prepareFarm();
  auto& window = forms::rt().form<appointments::Lait_Agenda>();
  for (auto _ : state) window.Form_Activate();
}
BENCHMARK(BM_ReactivateLaitAgenda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

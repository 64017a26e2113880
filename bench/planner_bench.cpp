// The year planner's repaint over a large agenda: 25,000 and 100,000 entries spread over the years around
// the planner year, a tenth of them deleted, and a note on every tenth day.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/agenda.h"
#include "app/program.h"
#include "forms/runtime.h"
#include "store/agenda_records.h"
#include "store/files.h"

namespace {

// A bench's data must be written whole: it stops at once when it cannot be.
void must(const store::WriteResult& written) {
  if (!written) std::abort();
}

std::filesystem::path makeFarm(int entries) {
  auto dir = std::filesystem::temp_directory_path() / "telmaro-planner-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Agendas");
  store::setRoot(dir);
  must(store::replaceFile("Init.fic", "1\r\n"));
  must(store::replaceFile("ExplAdmin.fic", std::string(18, ',') + "\r\n"));

  const char* modules[][2] = {
      {"Identification", "Entrée"}, {"Mouvements", "Pâturage"}, {"Repro", "Chaleurs"}, {"Repro", "Vêlage"},
      {"Sanitaire", "Traitement"},  {"Sanitaire", "Rémanence"}, {"Lait", "Contrôle"},  {"Viande", "Pesée"},
      {"Divers", "Livraison"},      {"@@@", "Divers"}};
  std::mt19937 rng(42);
  std::string bytes;
  bytes.reserve(std::size_t(entries) * store::AgendaRecord::Length);
  for (int i = 1; i <= entries; ++i) {
    store::AgendaRecord r;
    r.RecNo = static_cast<std::int16_t>(i & 0x7FFF);
    const base::Date d{2022 + int(rng() % 5), 1 + int(rng() % 12), 1 + int(rng() % 28)};
    r.Date = base::formatDate(d);
    const auto& m = modules[rng() % 10];
    r.Module = m[0];
    r.Subject = m[1];
    r.Animal = "FR 12345678" + std::to_string(i % 100);
    r.Note = "Observation " + std::to_string(i);
    bytes += store::encode(r);
  }
  must(store::replaceFile(store::AgendaPath, bytes));
  must(store::writeCounter(store::AgendaCounterPath, entries));
  for (int day = 1; day <= 365; day += 10) {
    const auto d = base::addDays(base::Date{2024, 1, 1}, day - 1);
    must(store::replaceFile(store::dayNotePath(base::formatDate(d)),
                            "{\\rtf1\\ansi Note du jour " + std::to_string(day) + "}"));
  }
  return dir;
}

void BM_PlannerRepaint(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const auto dir = makeFarm(entries);
  forms::rt().setClock(base::Date{2024, 3, 15}, base::Time{10, 0, 0});
  app::startProgram(dir);
  auto& agenda = forms::rt().form<app::Agenda>();
  for (auto _ : state) {
    agenda.Recharge();
    benchmark::DoNotOptimize(agenda.Grid1(2).cellBack(4, 2));
  }
  state.SetItemsProcessed(state.iterations() * entries);
  forms::rt().end(false);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlannerRepaint)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the agenda file and the other files of its folder (its counter and the day
// notes) read into a buffer, the bytes the repaint cannot do without.
void BM_ReadAgendaRaw(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const auto dir = makeFarm(entries);
  std::string buffer;
  for (auto _ : state) {
    std::ifstream in(dir / store::AgendaPath, std::ios::binary);
    buffer.resize(std::size_t(entries) * store::AgendaRecord::Length);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    benchmark::DoNotOptimize(buffer.data());
    for (const auto& note : std::filesystem::directory_iterator(dir / "Agendas")) {
      if (note.path().filename() == std::filesystem::path(store::AgendaPath).filename()) continue;
      std::ifstream n(note.path(), std::ios::binary | std::ios::ate);
      std::string bytes(static_cast<std::size_t>(n.tellg()), '\0');
      n.seekg(0);
      n.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * entries);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadAgendaRaw)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The record codec on its own: decoding and encoding whole files' worth of agenda entries and
// animals from memory, and reading them back through RecordFile::readAll from a file on disk.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/files.h"

#include "bench/support/large_farm.h"

namespace {

// Both counts size the byte images and are also the slot counts readAll expects on disk, so image,
// file and count change together.
constexpr int AgendaCount = 100000;
constexpr int AnimalCount = 8000;

// Everything derives from i, with no clock or random source, so each run codes the same bytes. The
// differing remainders vary the fields independently of one another.
store::AgendaRecord agendaEntry(int i) {
  static const char* modules[][2] = {
      {"Identification", "Entrée"}, {"Mouvements", "Pâturage"}, {"Repro", "Chaleurs"}, {"Repro", "Vêlage"},
      {"Sanitaire", "Traitement"},  {"Sanitaire", "Rémanence"}, {"Lait", "Contrôle"},  {"Viande", "Pesée"},
      {"Divers", "Livraison"},      {"@@@", "Divers"}};
  store::AgendaRecord r;
  // The mask keeps the low 15 bits, so the number fits a signed 16-bit field and is not negative.
  // Past 32767 the numbers repeat: entry 32768 gets 0 and entry 100000 gets 1696.
  r.RecNo = static_cast<std::int16_t>(i & 0x7FFF);
  // Days run from 10 to 27 and months from 1 to 9, so the text has ten characters without padding
  // the day: i = 20 gives "12/03/2024".
  r.Date = std::to_string(10 + i % 18) + "/0" + std::to_string(1 + i % 9) + "/2024";
  r.Module = modules[i % 10][0];
  r.SourceRecNo = static_cast<std::int16_t>(i % 500);
  r.Subject = modules[i % 10][1];
  r.Animal = "FR 12345678" + std::to_string(i % 100);
  r.Lot = i % 3 ? "Génisses 1 à 2 ans" : "";
  r.Note = "Observation " + std::to_string(i) + (i % 4 ? "" : " : à revoir après traitement");
  return r;
}

store::AnimalRecord animal(int i) {
  store::AnimalRecord r;
  // Starting at 100000 keeps six digits for each animal, so the numbers built from it have one
  // length: animal 1 gives "FR 1234100001".
  const std::string n = std::to_string(100000 + i);
  r.RecNo = static_cast<std::int16_t>(i);
  r.CountryCode = "FR";
  r.NationalNo = "FR 1234" + n;
  r.WorkNo = static_cast<std::int16_t>(i % 10000);
  r.Name = i % 2 ? "Bichette" : "Églantine";
  r.Breed = i % 3 ? "Prim'Holstein" : "Montbéliarde";
  r.Destination = 1;
  r.HerdType = 2;
  r.EntryType = "Naissance";
  r.ExitMarker = " ";
  r.EntryDate = "12/03/2021";
  r.EntryTime = "10:30";
  r.EntryWeight = "42";
  r.NotificationDate = "14/03/2021";
  r.BirthDate = "12/03/2021";
  r.BirthTime = "10:30";
  r.BirthWeight = "42";
  r.BirthAttendant = "Éleveur";
  r.BirthNote = "Vêlage facile, veau vigoureux n° " + n;
  r.BirthOrigin = "Élevage";
  r.Sex = "F";
  r.CalvingEase = 1;
  r.EntryNote = i % 5 ? "" : "Achetée à la foire de Rodez";
  r.Category = "Génisse";
  r.State = 1;
  r.Lot = "Génisses 1 à 2 ans";
  r.Location1 = "Étable";
  r.Location2 = "Pré du bas";
  r.LotSince = "01/04/2023";
  r.LotNote = "Bon état";
  return r;
}

// Records are made from 1 up, so record i begins at byte (i - 1) * SlotLength. The decoding loops
// rely on this fixed step.
template <class R, class Make>
std::string fileBytes(int count, Make make) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * R::SlotLength);
  for (int i = 1; i <= count; ++i) {
    std::string slot = store::encode(make(i));
    slot.resize(R::SlotLength, '\0');  // the unused tail of a slot
    bytes += slot;
  }
  return bytes;
}

// Built at the first call, then shared by the decode and encode runs and the file on disk. The
// benchmarks call it as an argument, before their timed loop starts, so building it is not
// measured.
const std::string& agendaBytes() {
  static const std::string b = fileBytes<store::AgendaRecord>(AgendaCount, agendaEntry);
  return b;
}

const std::string& animalBytes() {
  static const std::string b = fileBytes<store::AnimalRecord>(AnimalCount, animal);
  return b;
}

// A scratch data folder holding both files.
void writeFiles() {
  // The static's initializer runs once per process, however often the library calls a benchmark
  // function. A failed step aborts, so no figure comes from an incomplete folder.
  static const bool done = [] {
    const std::string pattern = bench_support::temporaryFolder("telmaro-codec");
    store::setRoot(pattern);
    if (!store::makeFolder("Agendas") || !store::makeFolder("Identite")) std::abort();
    if (!store::replaceFile(store::AgendaPath, agendaBytes())) std::abort();
    if (!store::replaceFile(store::AnimalsFile, animalBytes())) std::abort();
    return true;
  }();
  (void)done;
}

template <class R>
void decodeAll(benchmark::State& state, const std::string& bytes) {
  const std::size_t count = bytes.size() / R::SlotLength;
  const std::string_view all(bytes);
  for (auto _ : state) {
    // The vector lives inside the loop, so a pass also pays for its allocation and for destroying
    // the records. Reserving first keeps regrowth out of the figure.
    std::vector<R> out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
      out.push_back(store::decode<R>(all.substr(k * R::SlotLength, R::SlotLength)));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

template <class R>
void encodeAll(benchmark::State& state, const std::string& bytes) {
  const std::size_t count = bytes.size() / R::SlotLength;
  std::vector<R> records;
  // Decoded ahead of the timed loop, so only encoding is measured.
  for (std::size_t k = 0; k < count; ++k)
    records.push_back(store::decode<R>(std::string_view(bytes).substr(k * R::SlotLength, R::SlotLength)));
  for (auto _ : state) {
    std::size_t total = 0;
    // Adding up the sizes gives each encoded text a use, and the total is then kept from being
    // optimized away.
    for (const R& r : records) total += store::encode(r).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

template <class R>
void readAll(benchmark::State& state, const char* path, int count) {
  // The files must exist before the record file is opened and its slots counted.
  writeFiles();
  store::RecordFile<R> file(path);
  if (file.slotCount() != count) std::abort();
  for (auto _ : state) {
    auto all = file.readAll(count);
    benchmark::DoNotOptimize(all.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DecodeAgenda(benchmark::State& state) { decodeAll<store::AgendaRecord>(state, agendaBytes()); }
void BM_DecodeAnimals(benchmark::State& state) { decodeAll<store::AnimalRecord>(state, animalBytes()); }
void BM_EncodeAgenda(benchmark::State& state) { encodeAll<store::AgendaRecord>(state, agendaBytes()); }
void BM_EncodeAnimals(benchmark::State& state) { encodeAll<store::AnimalRecord>(state, animalBytes()); }
void BM_ReadAllAgenda(benchmark::State& state) {
  readAll<store::AgendaRecord>(state, store::AgendaPath, AgendaCount);
}
void BM_ReadAllAnimals(benchmark::State& state) {
  readAll<store::AnimalRecord>(state, store::AnimalsFile, AnimalCount);
}

// The warm-up repeats the pass for at least a second before measuring starts.
BENCHMARK(BM_DecodeAgenda)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_DecodeAnimals)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_EncodeAgenda)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_EncodeAnimals)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_ReadAllAgenda)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_ReadAllAnimals)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the allocator settings must be in place before any
// benchmark runs.
int main(int argc, char** argv) {
  // Memory freed by one pass is kept for the next (the allocator would otherwise hand the records'
  // megabytes back to the system after each pass, and the figures would be the kernel clearing
  // fresh pages rather than the codec's work); the warm-up pass takes it once.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Blocks below 32 MB then come from the heap. A block with a mapping of its own is unmapped as
  // soon as it is freed, whatever the trim threshold says.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

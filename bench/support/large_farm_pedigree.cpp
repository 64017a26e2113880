/*
 * Fills the female and male catalogues with generated entries, each encoded into a fixed-length
 * slot. Both go through one routine that builds the whole file in memory, replaces the old one,
 * then writes the entry count to its counter. Any failure aborts the run.
 */
#include <cstdlib>
#include <string>

#include "bench/support/large_farm.h"
#include "store/files.h"
#include "store/records.h"

namespace bench_support {

namespace {

// One catalogue written whole: entries with their three generations, one in fifty deleted.
void writeCatalogue(store::Catalogue catalogue, int entries, const char* stem) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(entries) * store::ReproducerRecord::SlotLength);
  for (int n = 1; n <= entries; ++n) {
    store::ReproducerRecord r;
    // The record number is 16 bits wide, so a catalogue must not exceed 32767 entries.
    r.RecNo = static_cast<std::int16_t>(n);
    r.Name = n % 50 == 0 ? "@@@" : std::string(stem) + " " + std::to_string(n);
    r.Country = "FR";
    // 104729 shares no factor with 1000000000, so numbers do not repeat within a catalogue: entry
    // 1 gets 2000104729.
    r.NationalNo = std::to_string(2000000000LL + n * 104729LL % 1000000000LL);
    r.Breed = n % 3 ? "66 Prim' Holstein" : "46 Montbéliarde";
    r.HerdBook = static_cast<std::int16_t>(n % 2);
    r.CalvingRank = static_cast<std::int16_t>(n % 7);
    for (int s = 0; s < store::AncestorCount; ++s) {
      store::AncestorEntry& a = r.Ancestors[static_cast<std::size_t>(s)];
      a.Breed = " 46 Montbéliarde";
      a.HerdBookFlag = static_cast<std::int16_t>(s % 2);
      // Steps of 14 keep entries' ancestors apart while AncestorCount is at most 14: entry 1
      // starts at 3000000014, entry 2 at 3000000028.
      a.NationalNo = "FR " + std::to_string(3000000000LL + n * 14 + s);
      a.Name = "Ancêtre " + std::to_string(s);
    }
    r.Obs = "Catalogue";
    std::string slot = store::encode(r);
    slot.resize(store::ReproducerRecord::SlotLength, '\0');
    bytes += slot;
  }
  if (!store::replaceFile(store::catalogueFile(catalogue), bytes)) std::abort();
  if (!store::writeCounter(store::catalogueCounterFile(catalogue), entries)) std::abort();
}

}  // namespace

void writeLargeCatalogues(int females, int males) {
  if (!store::makeFolder("Propos/Animaux")) std::abort();
  writeCatalogue(store::Catalogue::Females, females, "Reproductrice");
  writeCatalogue(store::Catalogue::Males, males, "Taureau");
}

}  // namespace bench_support

// The files a career dossier gathers, at the sizes of twenty years on a large farm of 8,000
// animals: about 30,000 reproduction events, 40,000 health interventions, 6,000 lactations, 3,000
// milk aptitudes and 25,000 weighings. A file another module's generator has already written is
// left as it is.
#include <random>
#include <string>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/files.h"
#include "store/records.h"

namespace bench_support {

namespace {

void must(const store::WriteResult& written) {
  if (!written) std::abort();
}

template <class R>
void append(std::string& file, const R& r) {
  // Zero bytes fill the slot, so that a record's place in the file follows from its position
  // alone.
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

// A day from 0 to 365 * years after 1 January of fromYear, leap days not counted: 2004 over 20
// years ends on 27 December 2023 at the latest.
std::string dateIn(std::mt19937& rng, int fromYear, int years) {
  return base::formatDate(
      base::addDays(base::Date{fromYear, 1, 1}, std::uniform_int_distribution<int>(0, 365 * years)(rng)));
}

// An empty file counts as not written. The existence test comes first because the result of
// readFile is dereferenced.
bool written(const char* file) { return store::fileExists(file) && !store::readFile(file)->empty(); }

}  // namespace

// Five blocks of the same shape: skip the file if it has content, else build its records in one
// string, replace it and set its counter to the number written. The animals file must be there
// already, since the records carry numbers read from it. A skipped block draws nothing, so what is
// already written changes the random values of the blocks after it.
void writeLargeFarmCareers(int animals) {
  std::mt19937 rng(2024);
  must(store::makeFolder("Production"));
  must(store::makeFolder("Sanitaire"));
  const store::SlotFile identities(store::AnimalsFile, store::AnimalRecord::SlotLength);
  // Indexed by record number, which starts at 1, hence the extra element; entry 0 stays empty.
  std::vector<std::string> shown(static_cast<std::size_t>(animals) + 1);
  identities.scan(1, animals, [&](std::int32_t n, store::Slot bytes) {
    shown[static_cast<std::size_t>(n)] = store::shownNationalNo(store::decode<store::AnimalRecord>(bytes));
  });
  auto someAnimal = [&] { return std::uniform_int_distribution<int>(1, animals)(rng); };

  // Counts are given for 8,000 animals and rounded down: 30,000 becomes 7,500 for 2,000 animals.
  // The product is taken in 64 bits, as 40,000 times 53,688 animals no longer fits an int.
  auto scaled = [&](int atEightThousand) {
    return static_cast<int>(static_cast<long long>(atEightThousand) * animals / 8000);
  };
  // Record numbers are 16-bit and wrap: 32,767 is followed by 0, then 1. The counters get the full
  // count, 40,000 for example.
  auto recNo = [](int k) { return static_cast<std::int16_t>(k % 32768); };
  // Indexed by EventKind, drawn from 1 to 10; the blank entry at 0 keeps the two in step.
  static const char* eventLabels[] = {
      "",          "Chaleurs",   "Insémination", "Saillie", "Transplantation", "Retour",
      "Gestation", "Avortement", "Tarissement",  "Vêlage",  "Autre Repro"};

  if (!written(store::ReproFile)) {
    std::string file;
    const int count = scaled(30000);
    for (int k = 1; k <= count; ++k) {
      const int n = someAnimal();
      store::ReproRecord r;
      r.RecNo = recNo(k);
      r.AnimalKey = static_cast<std::int16_t>(n);
      r.ShownNationalNo = shown[static_cast<std::size_t>(n)];
      r.EventKind = static_cast<std::int16_t>(1 + rng() % 10);
      r.EventLabel = eventLabels[r.EventKind];
      r.CalvingRank = static_cast<std::int16_t>(1 + rng() % 6);
      r.EventDate = dateIn(rng, 2004, 20);
      r.CheckDate = r.DueDate = "__/__/____";
      // Fifty bulls, numbered 3000000100 to 3000000149, are shared by the events.
      r.BullNationalNo = "FR 3000000" + std::to_string(100 + rng() % 50);
      r.BullName = "Taureau";
      r.BullBreed = "66 Prim'Holstein";
      r.Practitioner = k % 3 == 0 ? "Coopérative d'insémination" : "";
      r.Observation = k % 4 == 0 ? "RAS" : "";
      append(file, r);
    }
    must(store::replaceFile(store::ReproFile, file));
    must(store::writeCounter(store::ReproCounter, count));
  }

  if (!written(store::InterventionsFile)) {
    std::string file;
    const int count = scaled(40000);
    for (int k = 1; k <= count; ++k) {
      const int n = someAnimal();
      store::MedicRecord m;
      m.RecNo = recNo(k);
      m.AnimalKey = static_cast<std::int16_t>(n);
      m.ShownNationalNo = shown[static_cast<std::size_t>(n)];
      m.InterventionDate = dateIn(rng, 2004, 20);
      m.Practitioner = "Dr Vétérinaire";
      m.Affection = k % 2 ? "Mammite" : "Boiterie";
      m.PrescriptionNo = k % 3 == 0 ? std::to_string(k) : "";
      m.Observation = k % 5 == 0 ? "Traitement de trois jours" : "";
      append(file, m);
    }
    must(store::replaceFile(store::InterventionsFile, file));
    must(store::writeCounter(store::InterventionCountFile, count));
  }

  if (!written(store::LactationFile)) {
    std::string file;
    const int count = scaled(6000);
    for (int k = 1; k <= count; ++k) {
      store::LactationRecord l;
      l.RecNo = recNo(k);
      l.ShownNationalNo = shown[static_cast<std::size_t>(someAnimal())];
      l.LactationNo = static_cast<std::int16_t>(1 + rng() % 6);
      l.CalvingDate = dateIn(rng, 2004, 19);
      // The calving date is kept as text and parsed back to add the 305 days. Drawn over 19 years,
      // not 20, it gives a latest end of 28 October 2023.
      l.LastControlDate = l.EndDate = base::formatDate(base::addDays(*base::parseDate(l.CalvingDate), 305));
      l.CumulatedQuantity = std::to_string(6000 + rng() % 4000);
      append(file, l);
    }
    must(store::replaceFile(store::LactationFile, file));
    must(store::writeCounter(store::LactationCounter, count));
  }

  if (!written(store::PerformanceFile)) {
    std::string file;
    const int count = scaled(3000);
    for (int k = 1; k <= count; ++k) {
      store::PerformanceRecord p;
      p.RecNo = recNo(k);
      p.ShownNationalNo = shown[static_cast<std::size_t>(someAnimal())];
      p.Kind = store::PerformanceKindMilkAptitude;
      p.Date = dateIn(rng, 2004, 20);
      p.Aptitude = "Bonne laitière";
      p.Level = static_cast<std::int16_t>(rng() % 5);
      append(file, p);
    }
    must(store::replaceFile(store::PerformanceFile, file));
    must(store::writeCounter(store::PerformanceCounter, count));
  }

  if (!written(store::WeighingFile)) {
    std::string file;
    const int count = scaled(25000);
    for (int k = 1; k <= count; ++k) {
      store::WeighingRecord w;
      w.RecNo = recNo(k);
      w.ShownNationalNo = shown[static_cast<std::size_t>(someAnimal())];
      w.WeighingDate = dateIn(rng, 2004, 20);
      w.Weight = std::to_string(200 + rng() % 500);
      w.DailyGain = k % 3 == 0 ? "0" : std::to_string(700 + rng() % 600);
      // rng() is unsigned: the cast comes before the subtraction, or values below 20 would wrap.
      // The range is -20 to 19.
      w.WeightDeviation = std::to_string(static_cast<int>(rng() % 40) - 20);
      w.Aptitude = k % 4 == 0 ? "Bonne conformation" : "";
      w.Level = static_cast<std::int16_t>(rng() % 5);
      w.Observation = k % 5 == 0 ? "Pesée de contrôle" : "";
      append(file, w);
    }
    must(store::replaceFile(store::WeighingFile, file));
    must(store::writeCounter(store::WeighingCounter, count));
  }
}

}  // namespace bench_support

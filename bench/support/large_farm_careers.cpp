// The files a career dossier gathers, at the sizes of twenty years on a large farm: weighings
// (about three per animal). A file another module's generator has already written is left as it is.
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
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

std::string dateIn(std::mt19937& rng, int fromYear, int years) {
  return base::formatDate(base::addDays(base::Date{fromYear, 1, 1},
                                        std::uniform_int_distribution<int>(0, 365 * years)(rng)));
}

bool written(const char* file) { return store::fileExists(file) && !store::readFile(file)->empty(); }

}  // namespace

void writeLargeFarmCareers(int animals) {
  std::mt19937 rng(2024);
  must(store::makeFolder("Production"));
  const store::SlotFile identities(store::AnimalsFile, store::AnimalRecord::SlotLength);
  std::vector<std::string> shown(static_cast<std::size_t>(animals) + 1);
  identities.scan(1, animals, [&](std::int32_t n, std::string_view bytes) {
    shown[static_cast<std::size_t>(n)] = store::shownNationalNo(store::decode<store::AnimalRecord>(bytes));
  });
  auto someAnimal = [&] { return std::uniform_int_distribution<int>(1, animals)(rng); };

  if (!written(store::WeighingFile)) {
    std::string file;
    const int count = animals * 25 / 8;
    for (int k = 1; k <= count; ++k) {
      store::WeighingRecord w;
      w.RecNo = static_cast<std::int16_t>(k % 32768);
      w.ShownNationalNo = shown[static_cast<std::size_t>(someAnimal())];
      w.WeighingDate = dateIn(rng, 2004, 20);
      w.Weight = std::to_string(200 + rng() % 500);
      w.DailyGain = k % 3 == 0 ? "0" : std::to_string(700 + rng() % 600);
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

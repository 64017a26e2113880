// The weighings of the large farm: each animal's birth weighing, then 22,000 weighings over 20
// years, in the order they were recorded.
#include <cstdlib>
#include <random>
#include <string>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"

namespace bench_support {

// Needs the animals file, which it reads back for names, numbers and lots, and replaces the
// weighing file whole. The counter is recNo, the records really made, which is less than animals
// plus weighings once the limit cuts them short.
void writeLargeMeat(int animals, int weighings) {
  if (!store::makeFolder("Production")) std::abort();
  store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
  const std::vector<store::AnimalRecord> herd = file.readAll(animals);
  std::mt19937 rng(16);
  std::string bytes;
  std::int32_t recNo = 0;
  auto append = [&](const store::WeighingRecord& w) {
    std::string slot = store::encode(w);
    slot.resize(store::WeighingRecord::SlotLength, '\0');
    bytes += slot;
  };
  for (const auto& a : herd) {
    // Birth weighings come first and take from the same limit: 8,000 animals leave room for the
    // 22,000 others, 12,000 leave 20,767.
    if (recNo == 32767) break;
    append(store::WeighingRecord::birthWeighing(static_cast<std::int16_t>(++recNo), store::shownNationalNo(a),
                                                a.WorkNo, a.Name, a.Category, a.Lot, a.BirthDate, "40"));
  }
  // Record numbers are 16-bit: the file stops at 32,767 records.
  for (int i = 0; i < weighings && recNo < 32767; ++i) {
    // An animal may be drawn several times or not at all; the herd must not be empty, as its size
    // is the divisor.
    const auto& a = herd[static_cast<std::size_t>(rng() % herd.size())];
    store::WeighingRecord w;
    w.RecNo = static_cast<std::int16_t>(++recNo);
    w.ShownNationalNo = store::shownNationalNo(a);
    w.WorkNo = a.WorkNo;
    w.Name = a.Name.substr(0, 20);
    w.Category = a.Category;
    w.Lot = a.Lot;
    w.Aptitude = "Bonne";
    // The date, age and weight are drawn apart from each other, so the file is not in date order
    // and weights do not grow with age.
    w.WeighingDate = base::formatDate(
        base::addDays(base::Date{2004, 1, 1}, std::uniform_int_distribution<int>(0, 365 * 20)(rng)));
    w.AgeDays = static_cast<std::int16_t>(30 + rng() % 600);
    w.BirthWeight = "40";
    w.Weight = std::to_string(60 + rng() % 600);
    w.TotalWeight = w.Weight;
    w.GroupSize = 1;
    w.DailyGain = std::to_string(700 + rng() % 700);
    w.DailyGainDeviation = "+50";
    w.WeightDeviation = "-3";
    w.TargetDate = w.TargetWeightDate = "__/__/____";
    append(w);
  }
  if (!store::replaceFile(store::WeighingFile, bytes)) std::abort();
  if (!store::writeCounter(store::WeighingCounter, recNo)) std::abort();
  if (!store::replaceFile("Propos/Paramètres/ViandeParamètres.fic",
                          "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"))
    std::abort();
}

}  // namespace bench_support

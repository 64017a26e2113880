// The reproduction side of the large farm: events of its females over 20 years (30,000 for 8,000
// animals), the animals' state records, a lactation per animal, two and a half reminders per
// animal and the register's column settings.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/repro_records.h"

namespace bench_support {

namespace {

void must(const store::WriteResult& written) {
  if (!written) std::abort();
}

// Brings each record to exactly SlotLength bytes, NUL-padded or cut, so that the file is a plain
// run of equal slots.
template <class R>
void append(std::string& file, const R& r) {
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

}  // namespace

// Needs the animals file and its counter in place. Events copy each animal's lot as it stands, so
// the lots must be assigned before this runs for the events to carry them.
void writeLargeFarmRepro() {
  must(store::makeFolder("Sanitaire"));
  must(store::makeFolder("Production"));
  must(store::makeFolder("Agendas"));
  must(store::makeFolder("Propos/Paramètres"));
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  const auto animals = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).readAll(count);
  std::vector<int> females;
  std::string states;
  for (const auto& a : animals) {
    const std::string shown = store::shownNationalNo(a);
    append(states,
           store::EtatRecord::forNewAnimal(a.RecNo, shown, a.WorkNo, a.Name, a.Destination, a.HerdType));
    // Every animal gets a state record, but only females with a listed national number can be
    // drawn for events and lactations.
    if (base::trim(a.Sex) == "F" && store::isListedNationalNo(a.NationalNo)) females.push_back(a.RecNo);
  }
  // The draws below take a remainder by the number of females, which must not be zero.
  if (females.empty()) std::abort();
  must(store::replaceFile(store::EtatFile, states));

  // The seed is fixed and the generator's sequence is set by the C++ standard, so the same animals
  // give the same farm. An added or moved draw changes everything drawn after it.
  std::mt19937 rng(7);
  std::string events, lactations, agenda;
  const base::Date first{2004, 1, 1};
  // 8,000 animals give 30,000 events, 8,000 lactations and 20,000 reminders. Event numbers are 16
  // bits wide, which holds up to 8,738 animals.
  const int EventCount = count * 15 / 4, LactationCount = count, ReminderCount = count * 5 / 2;
  for (int r = 1; r <= EventCount; ++r) {
    // The list holds record numbers, so this relies on record n standing at index n - 1 of the
    // animals read.
    const auto& a = animals[static_cast<std::size_t>(females[rng() % females.size()] - 1)];
    store::ReproRecord e;
    e.RecNo = static_cast<std::int16_t>(r);
    e.AnimalKey = a.RecNo;
    e.ShownNationalNo = store::shownNationalNo(a);
    e.WorkNo = a.WorkNo;
    e.Name = a.Name;
    e.Lot = a.Lot;
    e.Category = a.Category;
    e.EventKind = static_cast<std::int16_t>(1 + rng() % 10);
    e.EventLabel = std::string(store::reproEventCaption(e.EventKind));
    e.CalvingRank = static_cast<std::int16_t>(rng() % 6);
    // Events in record order over 20 years, as they are entered.
    const base::Date day = base::addDays(first, static_cast<std::int64_t>(r) * 7300 / EventCount);
    e.EventDate = base::formatDate(day);
    // Kinds 1 to 5 get a check date and kinds 2, 3, 4 and 6 a due date, so 2 to 4 have both and 7
    // to 10 neither.
    e.CheckDate = e.EventKind <= 5 ? base::formatDate(base::addDays(day, 21)) : store::UnsetDate;
    e.DueDate = (e.EventKind >= 2 && e.EventKind <= 4) || e.EventKind == 6
                    ? base::formatDate(base::addDays(day, 280))
                    : store::UnsetDate;
    e.Observation = r % 3 == 0 ? "Observation de l'événement" : "";
    e.MedicRecNo = static_cast<std::int16_t>(r % 11 == 0 ? r % 500 : 0);
    append(events, e);
  }
  for (int l = 1; l <= LactationCount; ++l) {
    // Females are drawn at random, so one may have several lactations and another none. The
    // lactation number is drawn too, without regard to the animal's other records.
    const auto& a = animals[static_cast<std::size_t>(females[rng() % females.size()] - 1)];
    store::LactationRecord lr;
    lr.RecNo = static_cast<std::int16_t>(l);
    lr.ShownNationalNo = store::shownNationalNo(a);
    lr.LactationNo = static_cast<std::int16_t>(1 + rng() % 6);
    const base::Date calving = base::addDays(first, static_cast<std::int64_t>(l) * 7300 / LactationCount);
    lr.CalvingDate = base::formatDate(calving);
    lr.PlannedDryOffDate = base::formatDate(base::addDays(calving, 305));
    append(lactations, lr);
  }
  for (int g = 1; g <= ReminderCount; ++g) {
    store::AgendaRecord r;
    r.RecNo = static_cast<std::int16_t>(g);
    r.Date = base::formatDate(base::addDays(first, static_cast<std::int64_t>(g) * 7300 / ReminderCount));
    r.Module = "Repro";
    // The result stays between 1 and EventCount, so a reminder points at an existing event. With
    // 30,000 events, reminder 1 points at event 4 and reminder 10,000 at event 1.
    r.SourceRecNo = static_cast<std::int16_t>(1 + (g * 3) % EventCount);
    r.Subject = "Vêlage";
    r.Animal = "FR 1000000001";
    append(agenda, r);
  }
  must(store::replaceFile(store::ReproFile, events));
  must(store::writeCounter(store::ReproCounter, EventCount));
  must(store::replaceFile(store::LactationFile, lactations));
  must(store::writeCounter(store::LactationCounter, LactationCount));
  must(store::replaceFile(store::AgendaPath, agenda));
  must(store::writeCounter(store::AgendaCounterPath, ReminderCount));
  must(
      store::replaceFile("Propos/Paramètres/ReproParamètres.fic", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"));
}

}  // namespace bench_support

// What the calf's pedigree takes from file when it opens: the bull of the dam's last service and
// the breeding-male catalogue's entry for that bull.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/convert.h"
#include "repro/calf_pedigree.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

using namespace repro;

struct Event {
  std::int16_t animal;
  std::int16_t kind;
  const char* bull;  // nullptr: a bull-less event
  bool deleted = false;
  const char* date = "01/01/2024";
};

class CalfPedigreeSearch : public TempRoot {
 protected:
  // The dam's events in a file of their own, emptied first.
  void events(const std::vector<Event>& list) {
    ASSERT_TRUE(store::makeFolder("Sanitaire"));
    ASSERT_TRUE(committedCut(store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength), 0));
    ASSERT_TRUE(store::writeCounter(store::ReproCounter, 0));
    TestFarm farm;
    for (const Event& e : list) {
      store::ReproRecord r;
      r.AnimalKey = e.animal;
      r.ShownNationalNo = e.animal == 1 ? "FR 1000000001" : "FR 2000000002";
      r.EventKind = e.kind;
      r.EventDate = e.date;
      if (e.bull) {
        r.BullNationalNo = e.bull;
        r.BullName = std::string("Taureau ") + e.bull;
        r.BullBreed = "Normande";
      }
      const std::int16_t n = farm.add(r);
      if (e.deleted) {
        // Deleted since: its slot still carries the dam's number, a service kind and a bull.
        store::SlotFile slots(store::ReproFile, store::ReproRecord::SlotLength);
        ASSERT_TRUE(committedWrite(slots, n, store::deletedReproSlot()));
        store::RecordFile<store::ReproRecord> file(store::ReproFile);
        store::ReproRecord slot = file.read(n);
        slot.AnimalKey = e.animal;
        slot.EventKind = e.kind;
        slot.BullNationalNo = "FR 0000000666";
        ASSERT_TRUE(committedWrite(file, n, slot));
      }
    }
  }

  static store::ReproducerRecord male(const char* name, const char* number, const char* damName) {
    store::ReproducerRecord r;
    r.Name = name;
    r.Country = "FR";
    r.NationalNo = number;
    r.Breed = "Normande";
    r.Ancestors[0].Name = damName;
    r.Ancestors[0].NationalNo = "FR 7000000007";
    return r;
  }
};

TEST_F(CalfPedigreeSearch, TheDamsLastLiveServiceGivesTheSire) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::int32_t eventNo;  // 0: no sire
    const char* bull;
  };
  const Case cases[] = {
      {"no service", {{1, 1, nullptr}, {1, 9, "FR 3000000003"}, {1, 10, nullptr}}, 0, ""},
      {"no event at all", {}, 0, ""},
      {"several: the highest number, whatever the dates",
       {{1, 2, "FR 3000000001", false, "01/06/2024"},
        {1, 4, "FR 3000000004", false, "01/05/2024"},
        {1, 3, "FR 3000000003", false, "01/01/2023"},
        {1, 9, "FR 3000000009"}},
       3,
       "FR 3000000003"},
      {"a deleted one is passed over", {{1, 2, "FR 3000000001"}, {1, 3, nullptr, true}}, 1, "FR 3000000001"},
      {"another animal's is passed over",
       {{1, 4, "FR 3000000004"}, {2, 2, "FR 3000000002"}},
       1,
       "FR 3000000004"},
      {"a blank bull ends the search", {{1, 2, "FR 3000000001"}, {1, 3, nullptr}}, 2, ""},
  };
  for (const Case& c : cases) {
    events(c.events);
    const auto bull = lastServiceBull(1);
    if (c.eventNo == 0) {
      EXPECT_FALSE(bull.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(bull.has_value()) << c.what;
    EXPECT_EQ(bull->eventNo, c.eventNo) << c.what;
    EXPECT_EQ(bull->nationalNo, c.bull) << c.what;
    EXPECT_EQ(bull->name, c.bull[0] ? std::string("Taureau ") + c.bull : "") << c.what;
    EXPECT_EQ(bull->breed, c.bull[0] ? "Normande" : "") << c.what;
  }
  EXPECT_FALSE(lastServiceBull(0).has_value());
}

TEST_F(CalfPedigreeSearch, TheSiresEntryIsTheFirstLiveOneOfHisNumber) {
  // A deleted male keeps his number but no pedigree; a later live entry of that number is the one.
  store::ReproducerRecord deleted = male("@@@", "3000000001", "");
  deleted.Ancestors = {};
  ASSERT_TRUE(store::makeFolder("Propos/Animaux"));
  TestFarm farm;
  for (const auto& m :
       {deleted, male("Taureau A", "3000000001", "Mère A"), male("Taureau A bis", "3000000001", "Mère bis"),
        male("@@@", "3000000002", "Mère supprimée")})
    farm.add(m, {store::BreedingMalesFile, store::BreedingMalesCounterFile});
  // An entry past the counter.
  store::ReproducerRecord beyond = male("Au-delà", "3000000005", "Hors compte");
  beyond.RecNo = 5;
  ASSERT_TRUE(
      committedWrite(store::RecordFile<store::ReproducerRecord>(store::BreedingMalesFile), 5, beyond));
  struct Case {
    const char* shown;
    const char* damName;  // nullptr: no entry
  };
  const Case cases[] = {
      {"FR 3000000001", "Mère A"},
      {"  FR 3000000001  ", "Mère A"},
      {"FR 3000000002", nullptr},  // only a deleted entry
      {"FR 3000000009", nullptr},  // an unknown number
      {"FR 3000000005", nullptr},  // beyond the catalogue's counter
      {"3000000001", nullptr},     // without the country code
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const Case& c : cases) {
    const auto entry = breedingMaleShownAs(c.shown);
    if (!c.damName) {
      EXPECT_FALSE(entry.has_value()) << c.shown;
      continue;
    }
    ASSERT_TRUE(entry.has_value()) << c.shown;
    EXPECT_EQ(entry->RecNo, 2) << c.shown;
    EXPECT_EQ(base::trim(entry->Ancestors[0].Name), "Mère A") << c.shown;
  }
}

TEST_F(CalfPedigreeSearch, AMissingCatalogueOrEventFileFindsNothing) {
  EXPECT_FALSE(lastServiceBull(1).has_value());
  EXPECT_FALSE(breedingMaleShownAs("FR 3000000001").has_value());
}

}  // namespace

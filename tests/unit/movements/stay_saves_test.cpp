// The correction of a stay, called directly: a clean save rewrites the stay (and for its newest
// stay the lot and its present animals) and nothing else, a failed write leaves the files as they
// were, and a power cut followed by a restart leaves each file as it was or as the save leaves it,
// the lot naming a stay of its own and its animals where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "base/convert.h"
#include "movements/lot_saves.h"
#include "movements/stay_saves.h"
#include "store/commit.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

using namespace movements;
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

class StaySaves : public TempRoot {
 protected:
  // Lot 1 "Génisses" went from stay 1 (closed) to stay 3, its present one; lot 2 "Vaches" is in
  // stay 2. Animal 1 is in lot 1.
  void herd() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(store::makeFolder("Identite"));
    TestFarm farm;
    const struct {
      std::int16_t stayNo, lotNo;
      const char *name, *location, *since, *until;
    } history[] = {{1, 1, "Génisses", "Pré du bas", "01/03/2024", "14/06/2024"},
                   {2, 2, "Vaches", "Pré du haut", "01/03/2024", ""},
                   {3, 1, "Génisses", "Stabulation", "15/06/2024", ""}};
    std::map<std::int16_t, store::LotRecord> lots;  // by number, as its later stay left it
    for (const auto& h : history) {
      store::LotRecord stay;
      stay.CurStayNo = h.stayNo == h.lotNo ? h.lotNo : 0;
      stay.LotNo = h.lotNo;
      stay.Name = h.name;
      stay.Location1 = h.location;
      stay.Since = h.since;
      stay.Until = h.until;
      stay.Note = "Séjour " + std::to_string(h.stayNo);
      farm.add(stay, TestFarm::LotStays);
      store::LotRecord& lot = lots[h.lotNo] = stay;
      lot.CurStayNo = h.stayNo;
      lot.Until = "__/__/____";
    }
    for (const auto& [no, lot] : lots) farm.add(lot);
    // Animal 1 came with the present stay, animal 2 joined the lot later, animal 3 was in the lot
    // when it left the farm, animal 4 is in lot 2.
    const struct {
      const char *lot, *exit, *location, *since;
    } cattle[] = {{"Génisses", "", "Stabulation", "15/06/2024"},
                  {"Génisses", "", "Stabulation", "01/07/2024"},
                  {"Génisses", "V", "Stabulation", "15/06/2024"},
                  {"Vaches", "", "Pré du haut", "01/03/2024"}};
    std::int16_t n = 0;
    for (const auto& h : cattle) {
      ++n;
      store::AnimalRecord a = TestFarm::animal("FR", "100000000" + std::to_string(n));
      a.ExitMarker = h.exit;
      a.Lot = store::LotLabel(std::string(h.lot) == "Génisses" ? 1 : 2, h.lot);
      a.Location1 = h.location;
      a.LotSince = h.since;
      a.LotNote = "Note " + std::to_string(n);
      farm.add(a);
    }
  }

  static store::LotRecord stay(std::int32_t n) {
    return store::RecordFile<store::LotRecord>(store::LotStaysFile).read(n);
  }
  static store::LotRecord lot(std::int32_t n) {
    return store::RecordFile<store::LotRecord>(store::LotsFile).read(n);
  }
  static store::AnimalRecord animal(std::int32_t n) {
    return store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
  }
};

// Stay `stayNo` moved to "Bâtiment B", from 20/06/2024 on, still open.
StayCorrection correctionOf(std::int32_t stayNo, bool newest) {
  StayCorrection c;
  c.stayNo = stayNo;
  c.newest = newest;
  c.place.Location1 = "Parc nord";
  c.place.Location2 = "Bâtiment B";
  c.place.Since = "20/06/2024";
  c.place.Until = "__/__/____";
  c.place.Note = "Corrigé";
  return c;
}

struct Case {
  const char* name;
  std::int32_t stayNo;
  bool newest;
  std::set<std::string> changed;  // the files the save rewrites
};
const Case kCases[] = {
    {"the newest stay: the lot and its present animals follow",
     3,
     true,
     {"Identite/MvtLots.fic", "Identite/Lots.fic", "Identite/Identites.fic"}},
    {"an earlier stay: the lot stays", 1, false, {"Identite/MvtLots.fic"}},
};

TEST_F(StaySaves, ACorrectionRewritesTheStayAndForTheNewestTheLot) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    herd();
    const Files before = files();
    const store::LotRecord old = stay(c.stayNo);
    const StayCorrected done = correctStay(correctionOf(c.stayNo, c.newest));
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.lotFollowed, c.newest);
    // Only the stay's slot (and the lot's) changed; no animal, no counter.
    const Files after = files();
    for (const auto& [name, bytes] : before)
      EXPECT_EQ(after.at(name) != bytes, c.changed.count(name) == 1) << name;
    const store::LotRecord now = stay(c.stayNo);
    EXPECT_EQ(base::trim(now.Location2), "Bâtiment B");
    EXPECT_EQ(base::trim(now.Since), "20/06/2024");
    EXPECT_EQ(base::trim(now.Note), "Corrigé");
    EXPECT_EQ(now.RecNo, old.RecNo);
    EXPECT_EQ(now.LotNo, old.LotNo);
    EXPECT_EQ(now.CurStayNo, old.CurStayNo);
    EXPECT_EQ(now.Name, old.Name);
    EXPECT_EQ(store::encode(done.stay), store::encode(now));
    const store::LotRecord lot1 = lot(1);
    EXPECT_EQ(lot1.CurStayNo, 3);
    EXPECT_EQ(base::trim(lot1.Location1), c.newest ? "Parc nord" : "Stabulation");
    if (c.newest) {
      EXPECT_EQ(base::trim(lot1.Name), "Génisses");
      EXPECT_EQ(store::encode(done.lot), store::encode(lot1));
    }
    // Where each animal is afterwards: the present ones follow the newest stay's place, and its
    // dates where they held the stay's former ones; the one that left, the other lot's and the
    // animals of a lot whose earlier stay is corrected stay as they were.
    const struct {
      std::int32_t no;
      bool follows;
      const char* since;  // when it follows
    } cattle[] = {{1, true, "20/06/2024"}, {2, true, "01/07/2024"}, {3, false, ""}, {4, false, ""}};
    for (const auto& a : cattle) {
      SCOPED_TRACE(a.no);
      const store::AnimalRecord cow = animal(a.no);
      if (c.newest && a.follows) {
        EXPECT_EQ(base::trim(cow.Location1), "Parc nord");
        EXPECT_EQ(base::trim(cow.Location2), "Bâtiment B");
        EXPECT_EQ(base::trim(cow.LotSince), a.since);
        EXPECT_EQ(base::trim(cow.LotUntil), "__/__/____");
        EXPECT_EQ(base::trim(cow.LotNote), "Note " + std::to_string(a.no));
      } else {
        EXPECT_NE(base::trim(cow.Location1), "Parc nord");
        EXPECT_TRUE(base::trim(cow.Location2).empty());
      }
    }
  }
}

TEST_F(StaySaves, AFailedWriteLeavesNothingOfTheCorrectionBehind) {
  for (const Case& c : kCases) {
    Files before;
    sweepWriteFaults(
        c.name,
        [&] {
          herd();
          before = files();
        },
        [&] { return correctStay(correctionOf(c.stayNo, c.newest)).ok(); },
        [&](bool saved) {
          EXPECT_FALSE(saved);
          EXPECT_EQ(files(), before);
        });
  }
}

TEST_F(StaySaves, APowerCutAndARestartLeaveEachFileAsItWasOrAsTheCorrectionLeavesIt) {
  for (const Case& c : kCases) {
    herd();
    const Files before = files();
    ASSERT_TRUE(correctStay(correctionOf(c.stayNo, c.newest)).ok());
    const Files clean = files();
    sweepPowerCuts(
        c.name, [&] { herd(); }, [&] { return correctStay(correctionOf(c.stayNo, c.newest)).ok(); },
        [&] {
          (void)store::removeInterruptedTemporaries();  // the restart
          (void)store::repairJournal();
          finishStoppedLotSave();
          const Files after = files();
          EXPECT_EQ(after.size(), before.size());
          for (const auto& [name, bytes] : after)
            EXPECT_TRUE(bytes == before.at(name) || bytes == clean.at(name)) << name;
          // The lot names its own present stay, and its present animals are where it is.
          const store::LotRecord lot1 = lot(1);
          EXPECT_EQ(stay(lot1.CurStayNo).LotNo, 1);
          for (std::int32_t n : {1, 2}) {
            EXPECT_EQ(animal(n).Location1, lot1.Location1) << n;
            EXPECT_EQ(animal(n).Location2, lot1.Location2) << n;
          }
        });
  }
}

}  // namespace

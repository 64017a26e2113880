// The move of a lot and the change of lot of an animal, called directly under a failing system:
// a clean save writes every file in its order, a failed write leaves the files as they were, and a
// power cut followed by a restart never leaves a counter ahead of its records, a lot naming a stay
// that is not there, nor animals in one place and their lot in another.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/convert.h"
#include "forms/forms.h"
#include "movements/lot_saves.h"
#include "movements/stay_saves.h"
#include "store/animal_records.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

using namespace movements;
namespace fs = std::filesystem;

const std::string Lot1 = store::LotLabel(1, "Génisses");
const std::string Lot2 = store::LotLabel(2, "Vaches");

class LotSaves : public TempRoot {
 protected:
  // Lots 1 and 2, each in its first stay; lot 1 holds animals 1 and 3 (3 has left the farm), lot 2
  // holds animal 2. `unclaimed` adds a stay of lot 1 a stopped move appended and counted without
  // the lot ever naming it. Animal 1 already has one entry in the lot history.
  void herd(bool unclaimed = false) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(store::makeFolder("Identite"));
    TestFarm farm;
    for (std::int16_t n = 1; n <= 2; ++n) {
      store::LotRecord lot;
      lot.CurStayNo = n;
      lot.LotNo = n;
      lot.Name = n == 1 ? "Génisses" : "Vaches";
      lot.Location1 = "Pré du bas";
      lot.Since = "01/03/2024";
      farm.add(lot);
      farm.add(lot, TestFarm::LotStays);
    }
    if (unclaimed) {
      store::LotRecord stray;
      stray.LotNo = 1;
      stray.Name = "Génisses";
      stray.Location1 = "Pré du haut";
      farm.add(stray, TestFarm::LotStays);  // stay 3
    }
    const struct {
      const char* no;
      const std::string& lot;
      const char* exit;
    } cattle[] = {{"1000000001", Lot1, ""}, {"1000000002", Lot2, ""}, {"1000000003", Lot1, "V"}};
    for (const auto& h : cattle) {
      store::AnimalRecord a = TestFarm::animal("FR", h.no);
      a.ExitMarker = h.exit;
      a.Lot = h.lot;
      a.Location1 = "Pré du bas";
      a.LotSince = "01/03/2024";
      farm.add(a);
    }
    store::AnimalLotRecord entry;
    entry.ShownNationalNo = "FR 1000000001";
    entry.Lot = Lot1;
    entry.Kind = store::AnimalLotEnters;
    entry.Date = "01/03/2024";
    farm.add(entry);
  }

  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& f : fs::recursive_directory_iterator(dir_))
      if (f.is_regular_file()) {
        const std::string name = fs::relative(f.path(), dir_).string();
        out[name] = get(name);
      }
    return out;
  }

  store::AnimalRecord animal(std::int32_t n) {
    return store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
  }
};

// Lot 1 into "Stabulation", closing its first stay on 14/06/2024.
LotMove moveOfLot1() {
  LotMove m;
  m.lotNo = 1;
  m.lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(1);
  m.lot.Location1 = "Stabulation";
  m.lot.Location2 = "Bâtiment A";
  m.lot.Since = "15/06/2024";
  m.lot.Until = "__/__/____";
  m.lot.Note = "Rentrée";
  m.closingDate = "14/06/2024";
  m.closingNote = "Fin de pâture";
  m.animalNote = "Rentrée";
  return m;
}

// Animal 2 from lot 2 into lot 1.
LotChange changeOfAnimal2() { return {2, "FR 1000000002", Lot1, "Pré du bas", "", "10/05/2024"}; }

struct Save {
  const char* name;
  bool unclaimed;             // the herd holds an unclaimed stay of lot 1
  std::function<bool()> run;  // true when the save went through
};
const Save kSaves[] = {
    {"lot move", false, [] { return moveLot(moveOfLot1()).ok(); }},
    // the unclaimed stay is marked deleted before the lot names a later one
    {"lot move over an unclaimed stay", true, [] { return moveLot(moveOfLot1()).ok(); }},
    {"change of lot", false, [] { return changeLot(changeOfAnimal2()).ok(); }},
};

TEST_F(LotSaves, AMoveOpensTheNewStayClosesTheOldAndMovesThePresentAnimals) {
  herd(true);
  const LotMoved moved = moveLot(moveOfLot1());
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(moved.lot.CurStayNo, 4);
  EXPECT_EQ(store::readCounter(store::LotStayCountFile), 4);
  store::RecordFile<store::LotRecord> stays(store::LotStaysFile);
  const store::LotRecord stay = stays.read(4), closed = stays.read(1);
  EXPECT_EQ(stay.LotNo, 1);
  EXPECT_EQ(stay.CurStayNo, 0);
  EXPECT_EQ(base::trim(stay.Location1), "Stabulation");
  EXPECT_EQ(base::trim(closed.Until), "14/06/2024");
  EXPECT_EQ(base::trim(closed.Note), "Fin de pâture");
  EXPECT_TRUE(store::isDeleted(stays.read(3).Name));
  EXPECT_EQ(store::RecordFile<store::LotRecord>(store::LotsFile).read(1).CurStayNo, 4);
  // The present animal of the lot moves; the one that left and the other lot's stay put.
  EXPECT_EQ(base::trim(animal(1).Location1), "Stabulation");
  EXPECT_EQ(base::trim(animal(1).LotNote), "Rentrée");
  EXPECT_EQ(base::trim(animal(3).Location1), "Pré du bas");
  EXPECT_EQ(base::trim(animal(2).Location1), "Pré du bas");
}

TEST_F(LotSaves, AChangeOfLotCountsItsEntryAndTheAnimalTakesItsLot) {
  herd();
  ASSERT_TRUE(changeLot(changeOfAnimal2()).ok());
  EXPECT_EQ(store::readCounter(store::AnimalLotsCounterFile), 2);
  const auto entry = store::RecordFile<store::AnimalLotRecord>(store::AnimalLotsFile).read(2);
  EXPECT_EQ(base::trim(entry.ShownNationalNo), "FR 1000000002");
  EXPECT_EQ(base::trim(entry.Lot), Lot1);
  EXPECT_EQ(base::trim(animal(2).Lot), Lot1);
  EXPECT_EQ(base::trim(animal(2).LotSince), "10/05/2024");
  EXPECT_TRUE(store::journalsLeft().empty());
}

TEST_F(LotSaves, AFullFileRefusesTheSaveBeforeAnyWrite) {
  herd();
  ASSERT_TRUE(store::writeCounter(store::LotStayCountFile, store::MaxLotNo));
  auto before = files();
  const LotMoved moved = moveLot(moveOfLot1());
  EXPECT_EQ(moved.outcome, LotMoveOutcome::StaysFull);
  EXPECT_TRUE(moved.written.full());
  EXPECT_EQ(files(), before);

  herd();
  ASSERT_TRUE(store::writeCounter(store::AnimalLotsCounterFile, store::MaxRecNo16));
  before = files();
  const LotChanged changed = changeLot(changeOfAnimal2());
  EXPECT_EQ(changed.outcome, LotChangeOutcome::HistoryRefused);
  EXPECT_TRUE(changed.written.full());
  EXPECT_EQ(files(), before);
}

TEST_F(LotSaves, AFailedWriteLeavesNothingOfTheSaveBehind) {
  for (const Save& save : kSaves) {
    std::map<std::string, std::string> before;
    const auto reset = [&] {
      herd(save.unclaimed);
      before = files();
    };
    sweepWriteFaults(save.name, reset, save.run, [&](bool saved) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(files(), before);
    });
  }
}

// The newest live entry of animal 2's lot history, and how many it has.
struct History {
  std::string newestLot;
  int entries = 0;
};
History historyOfAnimal2() {
  History h;
  const store::RecordFile<store::AnimalLotRecord> file(store::AnimalLotsFile);
  const std::int32_t count = store::countedRecords(store::AnimalLotsCounterFile, file.slots());
  for (std::int32_t n = 1; n <= count; ++n) {
    const store::AnimalLotRecord entry = file.read(n);
    if (base::trim(entry.ShownNationalNo) != "FR 1000000002") continue;
    h.newestLot = base::trim(entry.Lot);
    ++h.entries;
  }
  return h;
}

TEST_F(LotSaves, APowerCutAndARestartLeaveNoCounterAheadAndTheAnimalsWithTheirLot) {
  for (const Save& save : kSaves) {
    sweepPowerCutsAndRestarts(
        save.name, [&] { herd(save.unclaimed); }, save.run,
        [] {
          (void)store::removeInterruptedTemporaries();  // the restart
          (void)store::repairJournal();
          finishStoppedLotSave();
        },
        [&] {
          EXPECT_TRUE(store::journalsLeft().empty());
          const std::int32_t stays = store::readCounter(store::LotStayCountFile);
          EXPECT_LE(stays, store::SlotFile(store::LotStaysFile, store::LotRecord::SlotLength).slotCount());
          EXPECT_LE(store::readCounter(store::AnimalLotsCounterFile),
                    store::SlotFile(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength).slotCount());
          // The lot names a stay that is written and counted, its own, in the lot's place.
          const store::LotRecord lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(1);
          EXPECT_LE(lot.CurStayNo, stays);
          const store::LotRecord current =
              store::RecordFile<store::LotRecord>(store::LotStaysFile).read(lot.CurStayNo);
          EXPECT_EQ(current.LotNo, 1);
          EXPECT_EQ(current.Location1, lot.Location1);
          // The animal present in lot 1 is where its lot is, with the stay's dates; the one that
          // left keeps its last place.
          const store::AnimalRecord present = animal(1);
          EXPECT_EQ(present.Location1, lot.Location1);
          EXPECT_EQ(present.Location2, lot.Location2);
          EXPECT_EQ(present.LotSince, lot.Since);
          EXPECT_EQ(base::trim(animal(3).Location1), "Pré du bas");
          // The stay the lot left is closed only when the lot left it.
          const bool moved = lot.CurStayNo != 1;
          EXPECT_EQ(base::trim(store::RecordFile<store::LotRecord>(store::LotStaysFile).read(1).Until),
                    moved ? "14/06/2024" : "");
          // Animal 2 is in the lot of its newest entry of the lot history: the change is whole or
          // was never made.
          const History h = historyOfAnimal2();
          const bool changed = base::trim(animal(2).Lot) == Lot1;
          EXPECT_EQ(h.entries, changed ? 1 : 0);
          EXPECT_EQ(h.newestLot, changed ? Lot1 : "");
          EXPECT_EQ(store::readCounter(store::AnimalLotsCounterFile), changed ? 2 : 1);
          if (changed) {
            EXPECT_EQ(base::trim(animal(2).LotSince), "10/05/2024");
          }
        });
  }
}

// A lot save that a full disk stops at any of its steps (every write from there on failing, its
// put-back too) is said, keeps its journal when its put-back failed, and the next start leaves
// every file as before the save: no stay, no counted entry of the lot history, no animal moved.
TEST_F(LotSaves, AFullDiskAtAnyStepIsTakenBackWholeByTheNextStart) {
  struct Outcome {
    bool ok, putBackFailed;
  };
  const struct {
    const char* name;
    std::function<Outcome()> run;
  } saves[] = {
      {"lot move",
       [] {
         const LotMoved m = moveLot(moveOfLot1());
         return Outcome{m.ok(), m.putBackFailed};
       }},
      {"change of lot",
       [] {
         const LotChanged c = changeLot(changeOfAnimal2());
         return Outcome{c.ok(), c.putBackFailed};
       }},
      {"correction of the present stay",
       [] {
         StayCorrection c;
         c.stayNo = 1;
         c.newest = true;
         c.place = store::RecordFile<store::LotRecord>(store::LotStaysFile).read(1);
         c.place.Location1 = "Pré du haut";
         const StayCorrected s = correctStay(c);
         return Outcome{s.ok(), s.putBackFailed};
       }},
  };
  for (const auto& save : saves) {
    herd();
    store::clearFault();
    ASSERT_TRUE(save.run().ok) << save.name;
    // Its last two steps (its journal marked done, then removed) come once the save is made.
    const int steps = store::operationCounts().steps() - 1;
    for (int n = 1; n < steps; ++n) {
      SCOPED_TRACE(std::string(save.name) + ", the disk full after step " + std::to_string(n));
      herd();
      const std::map<std::string, std::string> before = files();
      store::injectFault(store::Fault::Cut, n, ENOSPC);
      const Outcome out = save.run();
      store::clearFault();
      EXPECT_FALSE(out.ok);
      EXPECT_EQ(out.putBackFailed, !store::journalsLeft().empty());
      // The restart.
      (void)store::removeInterruptedTemporaries();
      // A journal left: taken back, or cancelled when the cut fell before it counted a piece.
      const store::JournalRepair::Outcome outcome = store::repairJournal().outcome;
      if (out.putBackFailed)
        EXPECT_TRUE(outcome == store::JournalRepair::Outcome::TakenBack ||
                    outcome == store::JournalRepair::Outcome::Cancelled);
      else
        EXPECT_EQ(outcome, store::JournalRepair::Outcome::None);
      finishStoppedLotSave();
      EXPECT_EQ(files(), before);
    }
  }
}

// What the restart finds of a lot save the previous version made: its log (Identite/MvtLots.jnl)
// beside the files as a move stopped at some point left them, or a log a save left behind whole
// or put back, or a log that is not whole. Only a move stopped between its new stay and its lot
// is finished; a log that cannot be read is kept aside and said; any other is removed.
TEST_F(LotSaves, ARestartFinishesOnlyAMoveStoppedAfterItsNewStay) {
  herd();
  store::clearFault();
  ASSERT_TRUE(moveLot(moveOfLot1()).ok());
  const auto counts = store::operationCounts();
  const int lastStep = counts.writes + counts.renames - 1;  // the lot's write, before the journal marked done
  const std::map<std::string, std::string> whole = files();
  herd();
  const store::LotSaveLog plan = planLotMove(moveOfLot1());
  const auto leaveLog = [&] { ASSERT_TRUE(store::writeLotSaveLog(plan)); };
  // The files as a move cut after `step` steps leaves them, with no journal of its own: as the
  // previous version, which kept only its log, left them.
  const auto cutAt = [&](int step) {
    store::injectFault(store::Fault::Cut, step, EIO);
    (void)moveLot(moveOfLot1());
    store::clearFault();
    for (const std::string& j : store::journalsLeft()) fs::remove(dir_ / j);
    leaveLog();
  };
  const struct {
    const char* name;
    std::function<void()> stop;  // from the herd, what the restart finds
    bool finished;               // the restart finishes the move
    bool keptAside = false;      // a log that cannot be read: kept aside untouched, and said
  } cases[] = {
      {"stopped before its first record", [&] { cutAt(1); }, false},
      {"stopped after its new stay", [&] { cutAt(3); }, true},  // its journal, its count, the stay
      {"stopped before the lot's write", [&] { cutAt(lastStep - 1); }, true},
      {"whole, its log left behind",
       [&] {
         ASSERT_TRUE(moveLot(moveOfLot1()).ok());
         leaveLog();
       },
       false},
      {"put back after a failed write, its log left behind",
       [&] {
         store::injectFault(store::Fault::Write, counts.writes, ENOSPC);
         ASSERT_FALSE(moveLot(moveOfLot1()).ok());
         store::clearFault();
         leaveLog();
       },
       false},
      {"its lot changed by a later save",
       [&] {
         cutAt(lastStep - 1);
         store::LotRecord lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(1);
         lot.Name = "Génisses 2024";
         ASSERT_TRUE(committedWrite(store::RecordFile<store::LotRecord>(store::LotsFile), 1, lot));
       },
       false},
      {"a log cut short",
       [&] {
         cutAt(lastStep - 1);
         put(store::LotSaveLogFile, get(store::LotSaveLogFile).substr(0, 500));
       },
       false, true},
      {"a log of another kind",
       [&] {
         cutAt(lastStep - 1);
         std::string other = get(store::LotSaveLogFile);
         other[other.find(" M ") + 1] = 'X';
         put(store::LotSaveLogFile, other);
       },
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    herd();
    c.stop();
    ASSERT_TRUE(exists(store::LotSaveLogFile));
    ASSERT_TRUE(store::journalsLeft().empty());
    std::map<std::string, std::string> found = files();
    const std::string left = found[store::LotSaveLogFile];
    found.erase(store::LotSaveLogFile);
    const std::size_t boxes = forms::rt().messageBoxes().size();
    finishStoppedLotSave();
    EXPECT_FALSE(exists(store::LotSaveLogFile));
    EXPECT_TRUE(store::journalsLeft().empty());
    std::map<std::string, std::string> now = files();
    const std::string asidePrefix = std::string(store::LotSaveLogFile) + ".ecarte-";
    const auto aside = now.lower_bound(asidePrefix);
    const bool keptAside = aside != now.end() && aside->first.starts_with(asidePrefix);
    EXPECT_EQ(keptAside, c.keptAside);
    if (keptAside) {
      EXPECT_EQ(aside->second, left);
      now.erase(aside);
      ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
      EXPECT_TRUE(forms::rt().messageBoxes().back().text.starts_with(
          "JOURNAL REFUSÉ\rLe journal d'enregistrement Identite/MvtLots.jnl"))
          << forms::rt().messageBoxes().back().text;
    }
    EXPECT_EQ(now, c.finished ? whole : found);
  }
}

}  // namespace

// The save of a cow's milk control under a failing system: whichever write fails, the files are as
// they were before the save; under a power cut, no counter names a control that is not there and
// no lactation counts a control that is not counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "production/milk_controls.h"
#include "store/files.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "tests/unit/support/cut_restart.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/saved_records.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using store::LactationRecord;
using store::MilkControlRecord;

// Control `no` of `cow` in her lactation begun on 16/12/2023.
MilkControlRecord controlOf(const char* cow, std::int16_t no, const char* quantity) {
  MilkControlRecord r;
  r.ShownNationalNo = cow;
  r.ControlNo = no;
  r.ControlDate = no == 1 ? "15/01/2024" : "15/02/2024";
  r.Quantity = quantity;
  r.CalvingDate = "16/12/2023";
  return r;
}

struct Case {
  const char* name;
  const char* cow;
  bool orphan;            // a control beyond the counter, which the save writes over
  std::int32_t recNo;     // the number the control takes
  const char* total;      // the running total it carries
  bool lactationTakesIt;  // her current lactation (record 2) takes its number, date and total
};
const Case kCases[] = {
    {"a cow in lactation", "FR 1", false, 2, "1500", true},
    {"a cow without lactation", "FR 2", false, 2, "500", false},
    {"over a control a stopped save left", "FR 1", true, 2, "1500", true},
};

bool save(const Case& c) {
  MilkControlRecord r = controlOf(c.cow, 2, "500");
  return milk::recordControl(r).ok();
}

class MilkControlFaults : public TempRoot {
 protected:
  // "FR 1" in her second lactation (since 16/12/2023), with one control of 1000 in it; "FR 2"
  // with no lactation. `orphan` adds a control a stopped save wrote beyond the counter.
  void herd(bool orphan) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(store::makeFolder("Production"));
    for (const char* calving : {"01/01/2023", "16/12/2023"}) {
      LactationRecord l;
      l.ShownNationalNo = "FR 1";
      l.CalvingDate = calving;
      l.CumulatedQuantity = "0";
      ASSERT_TRUE(test::savedLactation(l).ok());
    }
    MilkControlRecord first = controlOf("FR 1", 1, "1000");
    ASSERT_TRUE(milk::recordControl(first).ok());
    if (orphan) {
      MilkControlRecord stray = controlOf("FR 2", 7, "10");
      stray.RecNo = 2;
      ASSERT_TRUE(committedWrite(store::RecordFile<MilkControlRecord>(store::MilkControlFile), 2, stray));
    }
  }

  static LactationRecord lactation(std::int32_t n) {
    return store::RecordFile<LactationRecord>(store::LactationFile).read(n);
  }
  static MilkControlRecord control(std::int32_t n) {
    return store::RecordFile<MilkControlRecord>(store::MilkControlFile).read(n);
  }
};

TEST_F(MilkControlFaults, ACleanSaveCountsTheControlThenCarriesHerLactation) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    herd(c.orphan);
    const LactationRecord earlier = lactation(1), before = lactation(2);
    MilkControlRecord r = controlOf(c.cow, 2, "500");
    const milk::Recorded done = milk::recordControl(r);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.recNo, c.recNo);
    EXPECT_EQ(store::readCounter(store::MilkControlCounter), c.recNo);
    const MilkControlRecord saved = control(c.recNo);
    EXPECT_EQ(base::trim(saved.ShownNationalNo), c.cow);
    EXPECT_EQ(saved.RecNo, c.recNo);
    EXPECT_EQ(base::trim(saved.CumulatedQuantity), c.total);
    const LactationRecord now = lactation(2);
    if (c.lactationTakesIt) {
      EXPECT_EQ(now.LastControlNo, 2);
      EXPECT_EQ(now.LastControlDate, "15/02/2024");
      EXPECT_EQ(now.EndDate, "15/02/2024");
      EXPECT_EQ(base::trim(now.CumulatedQuantity), c.total);
      EXPECT_EQ(now.CalvingDate, before.CalvingDate);
    } else {
      EXPECT_EQ(store::encode(now), store::encode(before));
    }
    EXPECT_EQ(store::encode(lactation(1)), store::encode(earlier));  // her earlier lactation stays
  }
}

TEST_F(MilkControlFaults, AFailedWriteLeavesNothingOfTheControlBehind) {
  for (const Case& c : kCases) {
    Files before;
    sweepWriteFaults(
        c.name,
        [&] {
          herd(c.orphan);
          before = files();
        },
        [&] { return save(c); },
        [&](bool saved) {
          EXPECT_FALSE(saved);
          EXPECT_EQ(files(), before);
        });
  }
}

TEST_F(MilkControlFaults, APowerCutLeavesNoLactationCountingAControlNotCounted) {
  for (const Case& c : kCases) {
    sweepPowerCuts(
        c.name, [&] { herd(c.orphan); }, [&] { return save(c); },
        [&] {
          const std::int32_t counted = store::readCounter(store::MilkControlCounter);
          EXPECT_LE(counted,
                    store::SlotFile(store::MilkControlFile, MilkControlRecord::SlotLength).slotCount());
          const LactationRecord now = lactation(2);
          if (now.LastControlNo != 2) {
            EXPECT_EQ(base::trim(now.CumulatedQuantity), "1000");  // as before the save
            return;
          }
          // Her lactation took the control: it is written and counted, with her total.
          ASSERT_GE(counted, c.recNo);
          const MilkControlRecord taken = control(c.recNo);
          EXPECT_EQ(base::trim(taken.ShownNationalNo), "FR 1");
          EXPECT_EQ(taken.ControlNo, 2);
          EXPECT_EQ(base::trim(taken.CumulatedQuantity), base::trim(now.CumulatedQuantity));
        });
  }
}

// A group of cows is one save: "FR 1" in lactation, "FR 2" without one, "FR 1" again (her
// second control of the group carries the first's total), on a register one control from full
// or not. The controls take the next numbers in order, the counter the last, and her lactation
// the last of hers; a register without room for them all refuses the group before any write.
TEST_F(MilkControlFaults, AGroupIsSavedWholeOrRefusedWhole) {
  const auto group = [] {
    std::vector<MilkControlRecord> g{controlOf("FR 1", 2, "500"), controlOf("FR 2", 1, "300"),
                                     controlOf("FR 1", 3, "200")};
    g[2].ControlDate = "15/03/2024";
    return g;
  };
  herd(false);
  auto controls = group();
  {
    store::Commit commit(store::SaveWords("un essai"));
    ASSERT_TRUE(milk::recordControls(commit, controls).ok());
  }
  EXPECT_EQ(store::readCounter(store::MilkControlCounter), 4);
  const char* totals[] = {"1500", "300", "1700"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(controls[static_cast<std::size_t>(k)].RecNo, k + 2);
    EXPECT_EQ(base::trim(control(k + 2).CumulatedQuantity), totals[k]);
  }
  const LactationRecord now = lactation(2);
  EXPECT_EQ(now.LastControlNo, 3);
  EXPECT_EQ(now.LastControlDate, "15/03/2024");
  EXPECT_EQ(base::trim(now.CumulatedQuantity), "1700");

  herd(false);
  ASSERT_TRUE(store::writeCounter(store::MilkControlCounter, store::MaxMilkControlNo - 2));
  const Files before = files();
  controls = group();
  store::Commit commit(store::SaveWords("un essai"));
  const milk::Recorded refused = milk::recordControls(commit, controls);
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.written.full());
  EXPECT_EQ(files(), before);
}

// The group and the deletion of a control, cut at each of their steps and the program started
// again: the folder is as before or as after, file by file.
TEST_F(MilkControlFaults, APowerCutLeavesTheGroupOrTheDeletionWholeOrUndone) {
  const struct {
    const char* name;
    std::function<void()> save;
  } saves[] = {
      {"a group of three cows",
       [] {
         std::vector<MilkControlRecord> g{controlOf("FR 1", 2, "500"), controlOf("FR 2", 1, "300"),
                                          controlOf("FR 1", 3, "200")};
         store::Commit commit(store::SaveWords("un essai"));
         (void)milk::recordControls(commit, g);
       }},
      {"the deletion of her control", [] { (void)milk::deleteControl(1); }},
  };
  for (const auto& save : saves)
    expectWholeOrNothingAtEveryCut(
        save.name, [&] { herd(false); }, save.save, [&] { return files(); });
}

}  // namespace

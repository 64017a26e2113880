// The deletion of a milk control under a failing system: whichever write fails, the control and
// every lactation are as they were; under a power cut, no lactation counts a deleted control, and
// deleting the control again gives the files a deletion without the cut gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/convert.h"
#include "production/milk_controls.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/saved_records.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using store::LactationRecord;
using store::MilkControlRecord;

struct Case {
  const char* name;
  std::int32_t recNo;      // the control deleted
  std::int32_t lactation;  // the lactation record it belongs to
  bool rolledBack;         // whether that lactation is her current one, recomputed
  std::int16_t lastNo;     // her lactation afterwards
  const char* lastDate;
  const char* total;
};
const Case kCases[] = {
    {"the newest control of her lactation", 3, 2, true, 1, "15/01/2024", "1000"},
    {"her first control, a later one staying", 2, 2, true, 2, "15/02/2024", "500"},
    {"her only control", 4, 3, true, 0, "", "0"},
    {"a control of her earlier lactation", 1, 1, false, 1, "15/02/2023", "800"},
};

class MilkControlDeletionFaults : public TempRoot {
 protected:
  // Controls 1 to 4: "FR 1"'s one control (800) of her first lactation (record 1), her two of her
  // second (record 2: 1000 then 500); "FR 2"'s one (700) of her only lactation (record 3).
  void herd() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(store::makeFolder("Production"));
    lactationOf("FR 1", "01/01/2023");
    controlOf("FR 1", 1, "15/02/2023", "800", "01/01/2023");
    lactationOf("FR 1", "16/12/2023");
    controlOf("FR 1", 1, "15/01/2024", "1000", "16/12/2023");
    controlOf("FR 1", 2, "15/02/2024", "500", "16/12/2023");
    lactationOf("FR 2", "01/01/2024");
    controlOf("FR 2", 1, "15/01/2024", "700", "01/01/2024");
  }

  static void lactationOf(const char* cow, const char* calving) {
    LactationRecord l;
    l.ShownNationalNo = cow;
    l.CalvingDate = calving;
    l.CumulatedQuantity = "0";
    ASSERT_TRUE(test::savedLactation(l).ok());
  }
  static void controlOf(const char* cow, std::int16_t no, const char* date, const char* quantity,
                        const char* calving) {
    MilkControlRecord r;
    r.ShownNationalNo = cow;
    r.ControlNo = no;
    r.ControlDate = date;
    r.Quantity = quantity;
    r.CalvingDate = calving;
    ASSERT_TRUE(milk::recordControl(r).ok());
  }

  static LactationRecord lactation(std::int32_t n) {
    return store::RecordFile<LactationRecord>(store::LactationFile).read(n);
  }
  static MilkControlRecord control(std::int32_t n) {
    return store::RecordFile<MilkControlRecord>(store::MilkControlFile).read(n);
  }
  // The files a deletion of `c` leaves when nothing fails.
  Files cleanlyDeleted(const Case& c) {
    herd();
    EXPECT_TRUE(milk::deleteControl(c.recNo).deleted);
    return files();
  }
};

TEST_F(MilkControlDeletionFaults, ACleanDeletionMarksTheControlAndRollsBackOnlyItsLactation) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    herd();
    std::map<std::int32_t, std::string> lactations, controls;
    for (std::int32_t n = 1; n <= 4; ++n) {
      if (n <= 3) lactations[n] = store::encode(lactation(n));
      controls[n] = store::encode(control(n));
    }
    const milk::Deleted d = milk::deleteControl(c.recNo);
    ASSERT_TRUE(d.written.ok());
    EXPECT_TRUE(d.deleted);
    EXPECT_EQ(d.lactationRolledBack, c.rolledBack);
    EXPECT_TRUE(control(c.recNo).deleted());
    EXPECT_EQ(store::readCounter(store::MilkControlCounter), 4);  // the counter stays
    const LactationRecord l = lactation(c.lactation);
    EXPECT_EQ(l.LastControlNo, c.lastNo);
    EXPECT_EQ(base::trim(l.LastControlDate), c.lastDate);
    EXPECT_EQ(base::trim(l.EndDate), c.lastDate);
    EXPECT_EQ(base::trim(l.CumulatedQuantity), c.total);
    // Every other control and lactation keeps its bytes.
    for (std::int32_t n = 1; n <= 4; ++n) {
      if (n <= 3 && n != c.lactation) {
        EXPECT_EQ(store::encode(lactation(n)), lactations[n]) << n;
      }
      if (n != c.recNo) {
        EXPECT_EQ(store::encode(control(n)), controls[n]) << n;
      }
    }
    if (!c.rolledBack) {
      EXPECT_EQ(store::encode(l), lactations[c.lactation]);
    }
  }
}

TEST_F(MilkControlDeletionFaults, AFailedWriteDeletesNothingAndNamesTheFile) {
  for (const Case& c : kCases) {
    Files before;
    milk::Deleted last;
    sweepWriteFaults(
        c.name,
        [&] {
          herd();
          before = files();
        },
        [&] { return (last = milk::deleteControl(c.recNo)).deleted; },
        [&](bool deleted) {
          EXPECT_FALSE(deleted);
          EXPECT_FALSE(last.lactationRolledBack);
          EXPECT_FALSE(last.written.ok());
          EXPECT_TRUE(last.written.file() == store::MilkControlFile ||
                      last.written.file() == store::LactationFile ||
                      store::isJournalName(last.written.file()))
              << last.written.file();
          EXPECT_EQ(files(), before);
        });
  }
}

TEST_F(MilkControlDeletionFaults, APowerCutLeavesTheDeletionUndoneOrWholeAndDeletingAgainFinishesIt) {
  for (const Case& c : kCases) {
    const Files whole = cleanlyDeleted(c);
    Files before;
    sweepPowerCuts(
        c.name,
        [&] {
          herd();
          before = files();
        },
        [&] { return milk::deleteControl(c.recNo).deleted; },
        [&] {
          // The restart takes back what the cut left of the deletion.
          (void)store::repairJournal();
          (void)store::removeInterruptedTemporaries();
          const Files now = files();
          EXPECT_TRUE(now == before || now == whole);
          (void)milk::deleteControl(c.recNo);
          EXPECT_EQ(files(), whole);
        });
  }
}

}  // namespace

/*
 * Saves and deletes milk controls in real files under a temporary folder, then reads the control,
 * its cow's lactation and the counter back to see that the three agree. A saved control adds its
 * quantity to the running total of the lactation and becomes its last control; a deletion works
 * both out again from the controls left. Records are numbered in the order they are saved,
 * starting at 1 in each new folder, so the tests name them by number and depend on the order of
 * their setup calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/convert.h"
#include "production/milk_controls.h"
#include "production/milk_rules.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/saved_records.h"

using namespace store;

namespace {

class MilkControls : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    // The record files live in this folder, so it must exist before the first save.
    ASSERT_TRUE(makeFolder("Production"));
  }
  // A lactation of cow `no` begun on `calving`.
  static void lactation(const char* no, std::int16_t rank, const char* calving) {
    LactationRecord l;
    l.ShownNationalNo = no;
    l.LactationNo = rank;
    l.CalvingDate = calving;
    // A new lactation starts from a total of 0 and no last control, the state that deleting its
    // only control must bring back.
    l.CumulatedQuantity = "0";
    ASSERT_TRUE(test::savedLactation(l).ok());
  }
  // Goes through the real save, so the counter and the lactation move along with the control.
  // Returns the record number, which is counted over all cows, unlike the control number, which is
  // counted per lactation.
  static std::int32_t control(const char* no, std::int16_t ctrl, const char* date, const char* qty,
                              const char* calving) {
    MilkControlRecord r;
    r.ShownNationalNo = no;
    r.ControlNo = ctrl;
    r.ControlDate = date;
    r.Quantity = qty;
    r.CalvingDate = calving;
    const auto done = milk::recordControl(r);
    // An ASSERT cannot be used in a function that returns a value, so a failed save is noted here
    // and the test goes on.
    EXPECT_TRUE(done.ok());
    return done.recNo;
  }
  // Opens the file anew at each call, so the checks see what was written and not a copy held in
  // memory.
  static LactationRecord lact(std::int32_t n) { return RecordFile<LactationRecord>(LactationFile).read(n); }
};

}  // namespace

TEST_F(MilkControls, ControlsCarryTheLactationForward) {
  lactation("FR 1", 2, "16/12/2023");
  // The next number is the lactation's last control number plus one, hence 1 for a lactation
  // without controls.
  EXPECT_EQ(milk::nextControlNo("FR 1"), 1);
  EXPECT_EQ(milk::nextControlNo("FR 9"), 1);  // no lactation
  EXPECT_EQ(control("FR 1", 1, "19/01/2024", "2000", "16/12/2023"), 1);
  EXPECT_EQ(control("FR 1", 2, "15/03/2024", "1000", "16/12/2023"), 2);
  // The counter file holds the number as text, followed by a carriage return and a line feed.
  EXPECT_EQ(get(MilkControlCounter), "2\r\n");
  const auto l = lact(1);
  EXPECT_EQ(l.LastControlNo, 2);
  EXPECT_EQ(l.LastControlDate, "15/03/2024");
  EXPECT_EQ(l.EndDate, "15/03/2024");
  EXPECT_EQ(base::trim(l.CumulatedQuantity), "3000");
  EXPECT_EQ(base::trim(RecordFile<MilkControlRecord>(MilkControlFile).read(2).CumulatedQuantity), "3000");
  EXPECT_EQ(milk::nextControlNo("FR 1"), 3);
  // A cow without lactation gets her control, its total her quantity.
  EXPECT_EQ(control("FR 2", 1, "15/03/2024", "850", "01/01/2024"), 3);
  EXPECT_EQ(base::trim(RecordFile<MilkControlRecord>(MilkControlFile).read(3).CumulatedQuantity), "850");
}

TEST_F(MilkControls, AFailedControlWriteLeavesTheLactationAsItWas) {
  lactation("FR 1", 1, "16/12/2023");
  MilkControlRecord r;
  r.ShownNationalNo = "FR 1";
  r.ControlNo = 1;
  r.ControlDate = "15/01/2024";
  r.Quantity = "500";
  injectFault(Fault::Write, 2, 28);  // the control is written, its counter is not
  const auto done = milk::recordControl(r);
  // Cleared before the checks, so that the fault cannot reach the reads below or the next test.
  clearFault();
  EXPECT_FALSE(done.ok());
  EXPECT_FALSE(done.written.ok());
  EXPECT_EQ(lact(1).LastControlNo, 0);
  EXPECT_EQ(base::trim(lact(1).CumulatedQuantity), "0");
  // The counter still reads 0, so the interrupted control is not counted and its number stays
  // free.
  EXPECT_EQ(readCounter(MilkControlCounter), 0);
}

TEST_F(MilkControls, DeletionRollsBackOnlyTheCurrentLactation) {
  struct Case {
    const char* what;
    int deleteNo;  // which of the controls below goes (1-based)
    std::int16_t lastNo;
    const char* lastDate;
    const char* total;
    bool rolledBack;
  };
  // The current lactation totals 1000 + 2000 + 2000 = 5000. Deleting either control of 2000 leaves
  // 3000, but only deleting the newest moves the last number and date back.
  const Case cases[] = {
      {"the newest: back to the one before", 3, 2, "15/02/2024", "3000", true},
      {"a middle one: the newest stays, the total drops", 2, 3, "15/03/2024", "3000", true},
      {"an earlier lactation's: nothing rolled back", 1, 3, "15/03/2024", "5000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Run by hand to give each case an empty folder; otherwise the record numbers would carry on
    // from the case before.
    TearDown();
    SetUp();
    lactation("FR 1", 1, "01/01/2023");
    // The 9999 belongs to the earlier lactation and would stand out if it ever slipped into the
    // current total.
    control("FR 1", 1, "15/02/2023", "9999", "01/01/2023");  // lactation 1
    lactation("FR 1", 2, "16/12/2023");
    control("FR 1", 1, "15/01/2024", "1000", "16/12/2023");
    control("FR 1", 2, "15/02/2024", "2000", "16/12/2023");
    control("FR 1", 3, "15/03/2024", "2000", "16/12/2023");
    // Turns the case's number into a record number: 1 is record 1, the earlier lactation's
    // control, while 2 and 3 are records 3 and 4, the second and third controls of the current
    // one. Record 2 is never deleted.
    const auto gone = milk::deleteControl(c.deleteNo == 1 ? 1 : c.deleteNo + 1);
    ASSERT_TRUE(gone.written.ok());
    EXPECT_TRUE(gone.deleted);
    EXPECT_EQ(gone.lactationRolledBack, c.rolledBack);
    const auto l = lact(2);
    EXPECT_EQ(l.LastControlNo, c.lastNo);
    EXPECT_EQ(l.LastControlDate, c.lastDate);
    EXPECT_EQ(l.EndDate, c.lastDate);
    EXPECT_EQ(base::trim(l.CumulatedQuantity), c.total);
    EXPECT_EQ(get(MilkControlCounter), "4\r\n");  // the counter stays
  }
}

TEST_F(MilkControls, DeletingTheLastControlLeftClearsTheLactation) {
  lactation("FR 1", 1, "16/12/2023");
  control("FR 1", 1, "15/01/2024", "1000", "16/12/2023");
  const auto gone = milk::deleteControl(1);
  EXPECT_TRUE(gone.lactationRolledBack);
  const auto l = lact(1);
  EXPECT_EQ(l.LastControlNo, 0);
  EXPECT_EQ(base::trim(l.LastControlDate), "");
  EXPECT_EQ(base::trim(l.CumulatedQuantity), "0");
  // A deleted record keeps its place in the file. The twenty bytes after its first two become the
  // deletion mark, @@@ filled up with blanks.
  EXPECT_EQ(get(MilkControlFile).substr(2, 20), "@@@" + std::string(17, ' '));
  // Deleting it again, or a number off the file, does nothing.
  EXPECT_FALSE(milk::deleteControl(1).deleted);
  EXPECT_FALSE(milk::deleteControl(0).deleted);
  EXPECT_FALSE(milk::deleteControl(7).deleted);
}

TEST_F(MilkControls, NewestControlsReadFromTheFileSkipDeletedAndUncountedRecords) {
  control("FR 1", 1, "15/01/2024", "100", "16/12/2023");  // 1
  control("FR 2", 1, "15/01/2024", "100", "16/12/2023");  // 2
  control("FR 1", 2, "15/02/2024", "100", "16/12/2023");  // 3
  control("FR 2", 2, "15/02/2024", "100", "16/12/2023");  // 4, deleted below
  control("FR 3", 1, "15/02/2024", "100", "16/12/2023");  // 5, beyond the count read
  ASSERT_TRUE(milk::deleteControl(4).deleted);
  // Reads just the first four records. Record 4 is deleted, so the newest of FR 2 falls back to
  // her control 1, and FR 3 in record 5 is not seen.
  const auto newest = milk::NewestControls::read(4);
  EXPECT_EQ(newest.size(), 2u);
  ASSERT_NE(newest.of("FR 1"), nullptr);
  EXPECT_EQ(newest.of("FR 1")->ControlNo, 2);
  ASSERT_NE(newest.of("FR 2"), nullptr);
  EXPECT_EQ(newest.of("FR 2")->ControlNo, 1);
  EXPECT_EQ(newest.of("FR 3"), nullptr);
  EXPECT_EQ(milk::NewestControls::read(0).size(), 0u);
}

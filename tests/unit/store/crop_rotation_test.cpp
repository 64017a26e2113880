/*
 * Checks the crop rotation records on two levels: the byte position of each field, and the way
 * periods are appended, read back, searched and rewritten in real files under a temporary root.
 * The record file and its counter work as a pair: an append fills the slot after the counted ones
 * and then raises the counter, while readers ignore periods past the counter. Several tests
 * therefore set the counter or cut the file by hand to bring the two out of step.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/records.h"
#include "temp_root.h"

using namespace store;

namespace {
// A period appended or rewritten as a save of its own.
AppendResult appendSaved(CropRotationRecord& r) {
  Commit commit(store::SaveWords("un essai"));
  AppendResult a = appendCropPeriod(commit, r);
  // The result of finish() replaces `written` only when the append was accepted; a refused append
  // returns its own result, and finish() is not called.
  if (a.ok()) a.written = commit.finish();
  return a;
}
WriteResult rewriteSaved(const CropRotationRecord& r) {
  Commit commit(store::SaveWords("un essai"));
  // A refused rewrite returns its own result before finish() is reached.
  if (WriteResult w = rewriteCropPeriod(commit, r); !w) return w;
  return commit.finish();
}
}  // namespace

TEST(CropRotationRecordLayout, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<CropRotationRecord>({
      {"RecNo", 0, 2},
      {"ParcelRecNo", 2, 2},
      {"BlockNo", 4, 2},
      {"ParcelName", 6, 40},
      {"Area", 46, 10},
      {"Crop", 56, 40},
      {"Since", 96, 10},
      {"Until", 106, 10},
      {"Note", 116, 200},
      {"Reserved1", 316, 2},
      {"Reserved2", 318, 10},
      {"Reserved3", 328, 40},
  });
  EXPECT_EQ(CropRotationRecord::Length, 368u);
  // With slot and record the same length, records lie end to end: record 3 begins at byte 736.
  EXPECT_EQ(CropRotationRecord::SlotLength, 368u);
}

class CropRotationFileTest : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(makeFolder("Identite"));
    ASSERT_TRUE(writeCounter(CropRotationCountFile, 0));
  }
  static CropRotationRecord period(std::int16_t parcel, const std::string& crop, const std::string& since) {
    CropRotationRecord r;
    r.ParcelRecNo = parcel;
    r.BlockNo = 7;
    r.ParcelName = "Grand Pré";
    r.Area = "3.5";
    r.Crop = crop;
    r.Since = since;
    r.Until = NoCropDate;
    r.Reserved2 = "junk";  // never stored
    return r;
  }
};

TEST_F(CropRotationFileTest, AppendWritesTheRecordThenTheCounterWithReservedFieldsEmpty) {
  auto a = period(1, "Maïs ensilage", "15/03/2024");
  a.Reserved1 = 9;
  const AppendResult r = appendSaved(a);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.recNo, 1);
  EXPECT_EQ(a.RecNo, 1);
  EXPECT_EQ(get(CropRotationCountFile), "1\r\n");
  const std::string bytes = get(CropRotationFile);
  ASSERT_EQ(bytes.size(), 368u);
  // Three 16-bit numbers, low byte first: record 1, parcel 1, block 7. The explicit length 6 is
  // needed because the text would otherwise end at its first zero byte.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00\x01\x00\x07\x00", 6));
  EXPECT_EQ(bytes.substr(6, 10), "Grand Pr\xE9 ");  // the code page, padded with blanks
  EXPECT_EQ(bytes.substr(46, 10), "3.5       ");
  // Since and Until are adjacent, so one 20-byte slice shows the date and, right after it, the
  // form in which NoCropDate is stored.
  EXPECT_EQ(bytes.substr(96, 20), "15/03/2024__/__/____");
  EXPECT_EQ(bytes.substr(316, 2), std::string(2, '\0'));
  // Reserved2 and Reserved3 together, 10 + 40 bytes: the "junk" that period() put in Reserved2
  // must not reach the file.
  EXPECT_EQ(bytes.substr(318, 50), std::string(50, ' '));
  // Reading keeps the padding: 13 characters of text and 27 blanks fill the 40 of the field.
  EXPECT_EQ(readCropPeriod(1).Crop, "Maïs ensilage" + std::string(27, ' '));
}

TEST_F(CropRotationFileTest, LatestPeriodIsTheHighestRecordOfTheParcelBeforeTheGivenOne) {
  // Parcel 4 holds records 2 and 5; parcel 3 the others.
  const std::int16_t parcels[] = {3, 4, 3, 3, 4, 3};
  for (std::int16_t p : parcels) {
    auto r = period(p, "Blé", "01/01/2020");
    ASSERT_TRUE(appendSaved(r).ok());
  }
  EXPECT_EQ(latestCropPeriod(4)->RecNo, 5);
  // The second argument is an exclusive upper bound: 5 skips record 5 itself and gives 2, 7 lies
  // past the last record and still gives 5, and 2 leaves nothing.
  EXPECT_EQ(latestCropPeriod(4, 5)->RecNo, 2);
  EXPECT_EQ(latestCropPeriod(4, 7)->RecNo, 5);
  EXPECT_FALSE(latestCropPeriod(4, 2).has_value());
  EXPECT_FALSE(latestCropPeriod(9).has_value());
  EXPECT_EQ(readCropPeriods().size(), 6u);

  // A counter below the file: the periods past it are not the history.
  ASSERT_TRUE(writeCounter(CropRotationCountFile, 4));
  // Record 5 is still in the file, but a counter of 4 hides it, so the search falls back to record
  // 2.
  EXPECT_EQ(latestCropPeriod(4)->RecNo, 2);
  EXPECT_EQ(readCropPeriods().size(), 4u);
}

TEST_F(CropRotationFileTest, ATruncatedFileGivesThePeriodsItHolds) {
  for (int i = 0; i < 3; ++i) {
    auto r = period(1, "Orge", "01/01/2021");
    ASSERT_TRUE(appendSaved(r).ok());
  }
  // Leaves 836 bytes, two whole records and 100 bytes of the third, while the counter still says
  // 3. The record and parcel numbers sit in the first four bytes of a record, so the third can
  // still be found by its parcel.
  put(CropRotationFile, get(CropRotationFile).substr(0, 368 * 2 + 100));
  const auto periods = readCropPeriods();
  ASSERT_EQ(periods.size(), 3u);  // the cut third period reads what is left of it
  EXPECT_EQ(periods[2].RecNo, 3);
  EXPECT_EQ(latestCropPeriod(1)->RecNo, 3);

  // An interrupted save left a record past the counter: the next append takes its place.
  ASSERT_TRUE(writeCounter(CropRotationCountFile, 2));
  auto next = period(1, "Colza", "01/09/2021");
  ASSERT_TRUE(appendSaved(next).ok());
  EXPECT_EQ(next.RecNo, 3);
  // Still three and not four, since the new period overwrote the cut slot.
  EXPECT_EQ(readCropPeriods().size(), 3u);
}

TEST_F(CropRotationFileTest, RewriteKeepsTheSlotAndTheCounter) {
  auto a = period(2, "Prairie", "01/04/2019");
  ASSERT_TRUE(appendSaved(a).ok());
  auto b = period(2, "Maïs", "01/05/2020");
  ASSERT_TRUE(appendSaved(b).ok());
  EXPECT_TRUE(cropPeriodRuns(readCropPeriod(1)));

  auto first = readCropPeriod(1);
  first.Until = "30/04/2020";
  ASSERT_TRUE(rewriteSaved(first));
  EXPECT_FALSE(cropPeriodRuns(readCropPeriod(1)));
  EXPECT_EQ(readCropPeriod(1).Since, "01/04/2019");
  EXPECT_EQ(readCropPeriod(2).Until, NoCropDate);
  EXPECT_EQ(get(CropRotationCountFile), "2\r\n");

  CropRotationRecord none;
  EXPECT_FALSE(rewriteSaved(none));  // no record number: nothing written
}

TEST_F(CropRotationFileTest, AFullFileRefusesTheAppend) {
  // Only the counter is set and no record is written, so the refusal must come from the counter
  // alone; the last check shows that no record file was created on the way.
  ASSERT_TRUE(writeCounter(CropRotationCountFile, MaxCropPeriodNo));
  auto r = period(1, "Blé", "01/01/2020");
  const AppendResult a = appendSaved(r);
  EXPECT_FALSE(a.ok());
  EXPECT_TRUE(a.full());
  EXPECT_FALSE(exists(CropRotationFile));
}

/*
 * Pins the on-disk form of two record types, first as field tables, then as raw bytes. The layout
 * tests compare each table with a list of offsets and widths. The file tests append records
 * through a save under a temporary root, then read the data file and its counter back as plain
 * bytes, so a fault shared by the writer and the reader cannot hide. Sets of several records go
 * through one commit, and are checked to be numbered, written or refused as a whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/commit.h"
#include "store/records.h"
#include "temp_root.h"
#include "tests/unit/support/saved_records.h"

using namespace store;

TEST(MilkControlRecordLayout, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<MilkControlRecord>({
      {"RecNo", 0, 2},
      {"ShownNationalNo", 2, 20},
      {"WorkNo", 22, 2},
      {"Name", 24, 20},
      {"Age", 44, 10},
      {"Lot", 54, 40},
      {"AnimalsInControl", 94, 2},
      {"CalvingDate", 96, 10},
      {"LactationNo", 106, 2},
      {"PeriodStart", 108, 10},
      {"ControlDate", 118, 10},
      {"PeriodDays", 128, 2},
      {"ControlNo", 130, 2},
      {"Reference", 132, 10},
      {"Controller", 142, 40},
      {"CowsControlled", 182, 2},
      {"CowsLactating", 184, 2},
      {"CowsExcluded", 186, 2},
      {"DaysExcluded", 188, 2},
      {"CowsDry", 190, 2},
      {"Quantity", 192, 10},
      {"CumulatedQuantity", 202, 10},
      {"DailyYield", 212, 10},
      {"FatRate", 222, 10},
      {"ProteinRate", 232, 10},
      {"Germs", 242, 10},
      {"CellCount", 252, 10},
      {"Spores", 262, 10},
      {"Lipolysis", 272, 10},
      {"Inhibitors", 282, 10},
      {"MastitisDate", 292, 10},
      {"Reserved1", 302, 10},
      {"Observation", 312, 300},
      {"Reserved2", 612, 2},
      {"Reserved3", 614, 2},
      {"Reserved4", 616, 10},
      {"Reserved5", 626, 10},
      {"Reserved6", 636, 40},
      {"Reserved7", 676, 40},
  });
  // The fields leave no gap and the last one ends the record: 676 + 40 = 716.
  EXPECT_EQ(MilkControlRecord::Length, 716u);
  // expectLayout looks up only the names listed, so a field added to the table would pass it; the
  // count catches that.
  EXPECT_EQ(MilkControlRecord::fields().size(), 39u);
}

TEST(PerformanceRecordLayout, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<PerformanceRecord>({
      {"RecNo", 0, 2},
      {"ShownNationalNo", 2, 20},
      {"Kind", 22, 2},
      {"Date", 24, 10},
      {"Aptitude", 34, 40},
      {"Level", 74, 2},
      {"Observation", 76, 200},
      {"Reserved1", 276, 2},
      {"Reserved2", 278, 2},
      {"Reserved3", 280, 10},
      {"Reserved4", 290, 10},
      {"Reserved5", 300, 40},
      {"Reserved6", 340, 40},
  });
  EXPECT_EQ(PerformanceRecord::Length, 380u);
  EXPECT_EQ(PerformanceRecord::fields().size(), 13u);
}

class MilkFiles : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(makeFolder("Production"));
  }
};

TEST_F(MilkFiles, ControlBytesAndDeletedMarkerReadBack) {
  MilkControlRecord r;
  r.ShownNationalNo = "FR 1234567890";
  r.WorkNo = 345;
  r.Name = "Marguerite des Prés du Haut";  // cut to 20
  r.CalvingDate = "01/02/2024";
  r.Quantity = "1000";
  r.Observation = std::string(310, 'x');  // cut to 300
  const auto added = test::savedAppend(MilkControlFile, MilkControlCounter, r);
  ASSERT_TRUE(added.ok());
  EXPECT_EQ(added.recNo, 1);
  EXPECT_EQ(get(MilkControlCounter), "1\r\n");
  const std::string bytes = get(MilkControlFile);
  ASSERT_EQ(bytes.size(), 716u);
  // 345 is 0x159, stored low byte first.
  EXPECT_EQ(bytes.substr(22, 2), std::string("\x59\x01", 2));
  // The cut counts characters as stored: é takes one byte here, so the twentieth is the space
  // after "Prés".
  EXPECT_EQ(bytes.substr(24, 20), "Marguerite des Pr\xe9s ");
  EXPECT_EQ(bytes.substr(192, 10), "1000      ");
  EXPECT_EQ(bytes.substr(312, 300), std::string(300, 'x'));
  // Fields never set still have a fixed form: zeros for the two numbers, spaces for the four texts
  // after them.
  EXPECT_EQ(bytes.substr(612, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(616, 100), std::string(100, ' '));

  RecordFile<MilkControlRecord> file(MilkControlFile);
  auto back = file.read(1);
  EXPECT_FALSE(back.deleted());
  EXPECT_EQ(back.WorkNo, 345);
  // The marker takes the place of the national number, and the record keeps its slot.
  back.ShownNationalNo = "@@@";
  ASSERT_TRUE(committedWrite(file, 1, back));
  EXPECT_TRUE(file.read(1).deleted());
}

namespace {
// One set appended as one save.
AppendResult appendWhole(std::vector<PerformanceRecord>& set) {
  Commit commit(store::SaveWords("un essai"));
  AppendResult out = appendPerformances(commit, set);
  // An append that went well is not yet a save: the result of finish replaces its own, and a
  // failed finish clears the number so that no caller uses it.
  if (out.ok() && !(out.written = commit.finish())) out.recNo = 0;
  return out;
}
}  // namespace

TEST_F(MilkFiles, AssessmentSetsFollowTheCounterAndCountWhole) {
  ASSERT_TRUE(writeCounter(PerformanceCounter, 10));
  put(PerformanceFile, std::string(10 * 380, ' '));
  // Built afresh for each append, because appending writes the record numbers into the set it is
  // given.
  auto set = [] {
    std::vector<PerformanceRecord> s(3);
    const char* nos[] = {"FR 1", "FR 2", "FR 3"};
    for (std::size_t k = 0; k < 3; ++k) {
      s[k].ShownNationalNo = nos[k];
      s[k].Kind = PerformanceKindMilkAptitude;
      s[k].Date = "15/03/2024";
      s[k].Aptitude = "Traite";
      s[k].Level = 3;
    }
    return s;
  };
  auto first = set();
  const auto added = appendWhole(first);
  ASSERT_TRUE(added.ok());
  // The number returned is the last of the set: 10 + 3 = 13, the first being 11.
  EXPECT_EQ(added.recNo, 13);
  EXPECT_EQ(first[0].RecNo, 11);
  EXPECT_EQ(get(PerformanceCounter), "13\r\n");
  auto again = set();
  ASSERT_TRUE(appendWhole(again).ok());
  EXPECT_EQ(get(PerformanceCounter), "16\r\n");
  const std::string bytes = get(PerformanceFile);
  ASSERT_EQ(bytes.size(), 16u * 380);
  // Record 12, the second of the first set, starts after eleven records.
  const std::string r12 = bytes.substr(11 * 380, 380);
  EXPECT_EQ(r12.substr(0, 2), std::string("\x0c\x00", 2));
  EXPECT_EQ(r12.substr(2, 20), "FR 2" + std::string(16, ' '));
  EXPECT_EQ(r12.substr(22, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(r12.substr(74, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(r12.substr(280, 100), std::string(100, ' '));
}

TEST_F(MilkFiles, AssessmentSetFailingHalfWayLeavesNothing) {
  std::vector<PerformanceRecord> s(3);
  injectFault(Fault::Write, 3, 28);  // a write inside the set fails
  const auto added = appendWhole(s);
  // Disarmed before the counter is written again below.
  clearFault();
  EXPECT_FALSE(added.ok());
  EXPECT_FALSE(added.written.ok());
  EXPECT_EQ(get(PerformanceFile).size(), 0u);
  EXPECT_EQ(readCounter(PerformanceCounter), 0);
  EXPECT_TRUE(store::journalsLeft().empty());

  // One number is left and the set needs three: it is refused whole, without using the one that
  // remains.
  ASSERT_TRUE(writeCounter(PerformanceCounter, MaxPerformanceNo - 1));
  std::vector<PerformanceRecord> tooMany(3);
  const auto refused = appendWhole(tooMany);
  EXPECT_TRUE(refused.full());
  EXPECT_EQ(readCounter(PerformanceCounter), MaxPerformanceNo - 1);
}

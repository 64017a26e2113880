#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/records.h"
#include "temp_root.h"

using namespace store;

TEST(MedicineRecordLayout, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<MedicineRecord>({
      {"RecNo", 0, 2},           {"ProductName", 2, 40},       {"ActiveSubstance", 42, 40},
      {"AdministrationMode", 82, 40}, {"Packaging", 122, 40},  {"DoseQty", 162, 10},
      {"DoseUnit", 172, 10},     {"DosePer", 182, 20},         {"TimesPerDay", 202, 10},
      {"FrequencyMode", 212, 2}, {"FrequencyDays", 214, 10},   {"MilkWithdrawalDays", 224, 10},
      {"MeatWithdrawalDays", 234, 10}, {"MilkingsDiscarded", 244, 10}, {"Use", 254, 2},
      {"Indication", 256, 40},   {"Observations", 296, 200},   {"Supplier", 496, 40},
      {"Invoice", 536, 20},      {"PurchaseDate", 556, 10},    {"UnitCost", 566, 10},
      {"TotalQty", 576, 10},     {"ExpiryDate", 586, 10},      {"Reserved1", 596, 40},
      {"Reserved2", 636, 40},    {"Reserved3", 676, 10},       {"Reserved4", 686, 10},
  });
  EXPECT_EQ(MedicineRecord::Length, 696u);
}

TEST(MedicineCodes, UseBoxesAndFrequencyReadBack) {
  struct Case { bool preventive, curative; TreatmentUse stored; bool backP, backC; };
  const Case cases[] = {
      {true, false, TreatmentUse::Preventive, true, false},
      {true, true, TreatmentUse::PreventiveAndCurative, true, true},
      {false, true, TreatmentUse::Curative, false, true},
      {false, false, TreatmentUse::Curative, false, true},  // neither box: curative
  };
  for (const auto& c : cases) {
    const auto stored = treatmentUse(c.preventive, c.curative);
    EXPECT_EQ(stored, c.stored) << c.preventive << c.curative;
    const auto back = useBoxes(static_cast<std::int16_t>(stored));
    EXPECT_EQ(back.preventive, c.backP);
    EXPECT_EQ(back.curative, c.backC);
  }
  EXPECT_EQ(useBoxes(7).curative, true);
  EXPECT_EQ(useBoxes(7).preventive, false);
  EXPECT_EQ(frequencyMode(0), FrequencyMode::ForDays);
  EXPECT_EQ(frequencyMode(1), FrequencyMode::EveryDays);
  EXPECT_EQ(frequencyMode(5), FrequencyMode::EveryDays);
}

class MedicineFile : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(makeFolder("Propos/Sanitaire"));
  }
  static MedicineRecord medicine(const std::string& name) {
    MedicineRecord r;
    r.ProductName = name;
    r.DoseUnit = "millilitres";  // 11 characters: cut to 10
    r.PurchaseDate = "__/__/____";
    return r;
  }
};

TEST_F(MedicineFile, AppendWritesRecordThenCounterAndListingSkipsDeleted) {
  auto a = medicine("Alpha");
  ASSERT_TRUE(appendMedicine(a));
  EXPECT_EQ(a.RecNo, 1);
  EXPECT_EQ(get(MedicineCountFile), "1\r\n");
  const std::string bytes = get(MedicinesFile);
  ASSERT_EQ(bytes.size(), 696u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes.substr(172, 10), "millilitre");
  EXPECT_EQ(bytes.substr(596, 100), std::string(100, ' '));

  auto b = medicine("Beta");
  ASSERT_TRUE(appendMedicine(b));
  EXPECT_EQ(b.RecNo, 2);
  ASSERT_TRUE(deleteMedicine(1, readMedicine(1)));
  EXPECT_EQ(get(MedicineCountFile), "2\r\n");  // a deletion keeps the counter
  EXPECT_EQ(get(MedicinesFile).substr(2, 40), "@@@" + std::string(37, ' '));

  const auto list = listMedicines();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].recNo, 2);
  EXPECT_EQ(list[0].name.substr(0, 4), "Beta");

  // The next medicine never takes a deleted slot.
  auto c = medicine("Gamma");
  ASSERT_TRUE(appendMedicine(c));
  EXPECT_EQ(c.RecNo, 3);
}

TEST_F(MedicineFile, RewriteChangesItsOwnRecordOnly) {
  auto a = medicine("Alpha"), b = medicine("Beta");
  ASSERT_TRUE(appendMedicine(a));
  ASSERT_TRUE(appendMedicine(b));
  const std::string before = get(MedicinesFile);
  a.UnitCost = "12.5";
  ASSERT_TRUE(rewriteMedicine(a));
  const std::string after = get(MedicinesFile);
  EXPECT_EQ(after.substr(696), before.substr(696));
  EXPECT_EQ(after.substr(566, 10), "12.5      ");
  EXPECT_FALSE(rewriteMedicine(medicine("Sans numéro")));  // RecNo 0 names no record
}

TEST_F(MedicineFile, ListingReadsNoFurtherThanCounterOrFile) {
  auto a = medicine("Alpha"), b = medicine("Beta");
  ASSERT_TRUE(appendMedicine(a));
  ASSERT_TRUE(appendMedicine(b));
  put(MedicineCountFile, "1\r\n");  // a record beyond the counter is not listed
  EXPECT_EQ(listMedicines().size(), 1u);
  put(MedicineCountFile, "9\r\n");  // a counter beyond the file lists what the file holds
  EXPECT_EQ(listMedicines().size(), 2u);
  // A record left beyond the counter by an interrupted save is skipped by the next append.
  put(MedicineCountFile, "1\r\n");
  auto c = medicine("Gamma");
  ASSERT_TRUE(appendMedicine(c));
  EXPECT_EQ(c.RecNo, 3);
}

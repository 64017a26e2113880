// The milk register orders its "Age" column (the age each control recorded, as text) by the
// length of the ages in days; a control without an age comes after the others.
#include <gtest/gtest.h>

#include <string>

#include "production/lait_grids.h"
#include "store/milk_records.h"

namespace {

ui::SortKey ageKey(const char* age) {
  store::MilkControlRecord r;
  r.Age = age;
  return ui::ColumnSortKey(milk::registerColumns(), 4, r);
}

TEST(MilkRegister, AgesSortByTheirLength) {
  const char* ordered[] = {"9 jours", "105 jours", "179 jours", "5 mois", "12 mois", "48 mois", "100 mois"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_FALSE(ageKey(ordered[i]).absent) << ordered[i];
    EXPECT_LT(ageKey(ordered[i]).text, ageKey(ordered[i + 1]).text) << ordered[i] << " / " << ordered[i + 1];
  }
  EXPECT_TRUE(ageKey("").absent);
  EXPECT_TRUE(ageKey("          ").absent);
}

}  // namespace

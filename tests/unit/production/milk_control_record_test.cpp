// The record a milk control entry saves for one cow: the entry's figures and herd counts, the
// cow's row, and what is worked out from them.
#include <gtest/gtest.h>

#include <string>

#include "production/milk_rules.h"

namespace {

// Only quantity and days vary between tests, because the daily yield is worked out from these two.
// The other values are fixed, and neighbouring rates such as 41.5 and 33.2 differ, so a swap of
// their fields shows up.
milk::ControlEntry entryOf(const std::string& quantity, std::int16_t days) {
  milk::ControlEntry e;
  e.periodStart = "01/03/2024";
  e.controlDate = "29/03/2024";
  e.periodDays = days;
  e.reference = "R12";
  e.quantity = quantity;
  e.fatRate = "41.5";
  e.proteinRate = "33.2";
  e.germs = "20";
  e.cellCount = "180";
  e.spores = "1";
  e.lipolysis = "0.8";
  e.inhibitors = "N";
  e.controller = "Contrôle laitier";
  e.observation = "RAS";
  e.cowsControlled = 30;
  e.cowsLactating = 28;
  e.cowsExcluded = 2;
  e.daysExcluded = 3;
  e.cowsDry = 4;
  e.animalsInControl = 3;
  return e;
}

// The cow is filled by position, so the order must follow the members of ControlCow: a member
// added or moved there shifts the values here. The last three are the age, the mastitis date and
// the control number.
milk::ControlCow cowNamed(const std::string& name, const std::string& workNo, const std::string& lactation) {
  return {"FR 1234567890 ", workNo, name, "Lot A", "01/02/2024", lactation, "4 ans 2 mois", "10/03/2024", 5};
}

TEST(MilkControlRecord, EachFigureAndCountGoesToItsField) {
  const store::MilkControlRecord m = milk::controlRecord(entryOf("600", 28), cowNamed("Belle", "7", "3"));
  EXPECT_EQ(m.RecNo, 0);  // the save's own
  // The trailing blank of the national number is kept: the record takes the text as the row gives
  // it, untrimmed.
  EXPECT_EQ(m.ShownNationalNo, "FR 1234567890 ");
  EXPECT_EQ(m.WorkNo, 7);
  EXPECT_EQ(m.Name, "Belle");
  EXPECT_EQ(m.Age, "4 ans 2 mois");
  EXPECT_EQ(m.Lot, "Lot A");
  EXPECT_EQ(m.AnimalsInControl, 3);
  EXPECT_EQ(m.CalvingDate, "01/02/2024");
  EXPECT_EQ(m.LactationNo, 3);
  EXPECT_EQ(m.PeriodStart, "01/03/2024");
  EXPECT_EQ(m.ControlDate, "29/03/2024");
  EXPECT_EQ(m.PeriodDays, 28);
  EXPECT_EQ(m.ControlNo, 5);
  EXPECT_EQ(m.Reference, "R12");
  EXPECT_EQ(m.Controller, "Contrôle laitier");
  EXPECT_EQ(m.CowsControlled, 30);
  EXPECT_EQ(m.CowsLactating, 28);
  EXPECT_EQ(m.CowsExcluded, 2);
  EXPECT_EQ(m.DaysExcluded, 3);
  EXPECT_EQ(m.CowsDry, 4);
  EXPECT_EQ(m.Quantity, "600");
  EXPECT_EQ(m.CumulatedQuantity, "");  // the save's own, from her lactation
  // 600 over 28 days is 21.4, of which the whole part is stored.
  EXPECT_EQ(m.DailyYield, "21");
  EXPECT_EQ(m.FatRate, "41.5");
  EXPECT_EQ(m.ProteinRate, "33.2");
  EXPECT_EQ(m.Germs, "20");
  EXPECT_EQ(m.CellCount, "180");
  EXPECT_EQ(m.Spores, "1");
  EXPECT_EQ(m.Lipolysis, "0.8");
  EXPECT_EQ(m.Inhibitors, "N");
  EXPECT_EQ(m.MastitisDate, "10/03/2024");
  EXPECT_EQ(m.Observation, "RAS");
}

TEST(MilkControlRecord, WorkedOutFromTheEntryAndTheRow) {
  // Each case lists the inputs first, then the values expected in the record. 100 over 7 days is
  // 14.28 and gives 14. A period of 0 days is stored as 1, which also avoids a division by zero,
  // so 50 gives 50. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. The work number 99999
  // stops at 32767, and an empty lactation number gives 0.
  const struct {
    const char* what;
    std::string quantity;
    std::int16_t days;
    std::string name, workNo, lactation;
    std::string dailyYield;
    std::int16_t periodDays;
    std::string storedName;
    std::int16_t storedWorkNo, storedLactation;
  } cases[] = {
      {"the daily yield is the whole part", "100", 7, "Belle", "7", "3", "14", 7, "Belle", 7, 3},
      {"no quantity yields 0", "", 28, "Belle", "7", "3", "0", 28, "Belle", 7, 3},
      {"a period of no day counts one", "50", 0, "Belle", "7", "3", "50", 1, "Belle", 7, 3},
      {"a name past 40 characters is cut", "10", 1, std::string(45, 'N'), "7", "3", "10", 1,
       std::string(40, 'N'), 7, 3},
      {"numbers are rounded to even", "10", 1, "Belle", "2.5", "3.5", "10", 1, "Belle", 2, 4},
      {"a number past 16 bits stops at its limit", "10", 1, "Belle", "99999", "", "10", 1, "Belle", 32767, 0},
  };
  for (const auto& c : cases) {
    const store::MilkControlRecord m =
        milk::controlRecord(entryOf(c.quantity, c.days), cowNamed(c.name, c.workNo, c.lactation));
    // Each check carries the case's description, since the loop goes on after a failure and the
    // values alone would not tell which case broke.
    EXPECT_EQ(m.DailyYield, c.dailyYield) << c.what;
    EXPECT_EQ(m.PeriodDays, c.periodDays) << c.what;
    EXPECT_EQ(m.Name, c.storedName) << c.what;
    EXPECT_EQ(m.WorkNo, c.storedWorkNo) << c.what;
    EXPECT_EQ(m.LactationNo, c.storedLactation) << c.what;
  }
}

}  // namespace

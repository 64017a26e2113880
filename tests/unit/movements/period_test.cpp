// The period rule of the movement registers and the column settings of the lot lists.
#include <gtest/gtest.h>

#include "movements/movement_rules.h"
#include "base/date_keys.h"
#include "tests/unit/support/temp_root.h"

namespace {

TEST(StayInPeriod, TheStaysOfThePeriod) {
  const std::string s = base::dateKey("01/03/2024"), e = base::dateKey("15/03/2024");
  struct Case {
    const char* since;
    const char* until;
    bool in;
  };
  const Case cases[] = {
      {"01/01/2024", "29/02/2024", false},  // ended the day before the period
      {"01/01/2024", "01/03/2024", true},   // ends on its first day
      {"15/03/2024", "          ", true},   // starts on its last day, still running
      {"16/03/2024", "          ", false},  // starts the day after
      {"01/01/2020", "__/__/____", true},   // an open end counts as running
      {"01/01/2020", "          ", true},
      {"          ", "          ", true},   // a blank start never begins after the period
      {"__/__/____", "          ", false},  // underscores sort after every date
      {"05/03/2024", "10/03/2024", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(movements::StayInPeriod(s, e, c.since, c.until), c.in) << c.since << " - " << c.until;

  // An empty start box keeps only the running stays; an empty end box lets every start pass.
  const std::string empty = base::dateKey("__/__/____");
  EXPECT_FALSE(movements::StayInPeriod(empty, e, "01/01/2024", "01/03/2024"));
  EXPECT_TRUE(movements::StayInPeriod(empty, e, "01/01/2024", "          "));
  EXPECT_TRUE(movements::StayInPeriod(s, empty, "01/01/2099", "          "));
}

using MvtsSettings = TempRoot;

TEST_F(MvtsSettings, MissingValuesTakeTheirInstalledValue) {
  auto v = movements::readMvtsSettings();  // no file
  for (int k = 1; k <= movements::MvtsSettingsCount; ++k)
    EXPECT_EQ(v[static_cast<std::size_t>(k)], movements::installedMvtsSetting(k)) << k;

  put("Propos/Paramètres/MvtsParamètres.fic", "0,0,1,5\r\n");
  v = movements::readMvtsSettings();
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(v[4], 1);   // any value but 0 shows the column
  EXPECT_EQ(v[7], 0);   // installed
  EXPECT_EQ(v[34], 1);  // installed

  ASSERT_TRUE(movements::writeMvtsSettings(v).ok());
  EXPECT_EQ(get("Propos/Paramètres/MvtsParamètres.fic"),
            "0,0,1,1,1,1,0,0,0,0,0,0,1,1,1,1,1,1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1\r\n");
}

}  // namespace

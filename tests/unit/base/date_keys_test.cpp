// The two keys of a date text side by side: as it stands (stored dates) and typed (periods, cells).
#include <gtest/gtest.h>

#include "base/date_keys.h"

namespace {

TEST(DateKeys, StoredAndTypedDatesSideBySide) {
  struct Case {
    const char* text;
    const char* stored;  // base::dateKey
    const char* typed;   // base::periodKey
  };
  const Case cases[] = {
      {"15/03/2024", "20240315", "20240315"},
      {"__/__/____", "________", "________"},  // the empty mask: after every date
      {"          ", "        ", ""},          // a blank date: before every date, or none
      {"", "", ""},
      {" 15/03/2024 ", "/202/0 1", "20240315"},  // only a typed date has its blanks ignored
      {"15/03/2024   ", "20240315", "20240315"},
      {"31/04/2024", "20240431", "20240431"},  // impossible dates key as they stand
      {"29/02/2023", "20230229", "20230229"},
      {"00/00/0000", "00000000", "00000000"},
      {"5/3/2024", "", "2024/25/"},  // shorter than a date
      {"2024", "", "2024420"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::dateKey(c.text), c.stored) << '"' << c.text << '"';
    EXPECT_EQ(base::periodKey(c.text), c.typed) << '"' << c.text << '"';
  }
  // Both order dates by year, then month, then day.
  EXPECT_LT(base::dateKey("31/12/2023"), base::dateKey("01/01/2024"));
  EXPECT_LT(base::periodKey("31/12/2023"), base::periodKey("01/01/2024"));
  EXPECT_LT(base::dateKey("          "), base::dateKey("01/01/1900"));
  EXPECT_GT(base::periodKey("__/__/____"), base::periodKey("31/12/2099"));
}

}  // namespace

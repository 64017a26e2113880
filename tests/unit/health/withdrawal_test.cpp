// When milk and meat may be sold again: each line withholds them from its end (else from the
// intervention date) for the whole days of its withdrawal, and the intervention until its latest
// line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "health/withdrawal.h"

namespace {

TEST(Withdrawal, TheLatestLineGivesTheOneSaleDate) {
  struct Line {
    const char* end;
    const char* days;
  };
  struct Case {
    const char* what;
    std::vector<Line> lines;
    const char* sale;  // "" : none
    const char* days;  // the figure of the line that withholds longest
  } cases[] = {
      {"a spray ending 23/03 and an injection without an end",
       {{"23/03/2024", "3"}, {"__/__/____", "5"}},
       "27/03/2024",
       "3"},
      {"the same lines the other way round", {{"__/__/____", "5"}, {"23/03/2024", "3"}}, "27/03/2024", "3"},
      {"the injection withholding longer", {{"23/03/2024", "3"}, {"          ", "9"}}, "30/03/2024", "9"},
      {"no withdrawal: the day after the end", {{"23/03/2024", ""}}, "24/03/2024", ""},
      {"a fraction of a day counts for none", {{"23/03/2024", "2.9"}}, "26/03/2024", "2.9"},
      {"ending together: the larger figure", {{"22/03/2024", "4"}, {"__/__/____", "6"}}, "27/03/2024", "6"},
      {"-1 withholds nothing", {{"23/03/2024", "-1"}}, "", ""},
      {"an end that is no date gives no base", {{"31/02/2024", "3"}}, "", ""},
      {"past the last day of the calendar", {{"30/12/9999", "5"}}, "", ""},
      {"no line", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    health::LatestWithdrawal latest;
    for (const auto& l : c.lines) latest.add(l.end, "20/03/2024", l.days);
    EXPECT_EQ(latest.saleDate(), c.sale);
    EXPECT_EQ(latest.days(), c.days);
  }
  // Without a base of its own, a line counts from the intervention date; without that either,
  // it withholds nothing.
  EXPECT_EQ(health::lastWithheldDay("__/__/____", "__/__/____", "3"), std::nullopt);
  EXPECT_EQ(health::lastWithheldDay("", "28/02/2024", "1"), (base::Date{2024, 2, 29}));
}

}  // namespace

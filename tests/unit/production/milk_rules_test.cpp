/*
 * Checks the milk calculations on records built in memory, without files or forms. Small tables of
 * cases cover the figures of one control (days, daily yield, running total), then the newest
 * control of each cow and a lactation's state worked out again from the controls left. The
 * follow-up tests build a cow's rows and herd means from a whole list of records, then pass that
 * result on to the chart series. The last tests cover the header figures, days in milk, drying off
 * and treatments. Expected means are whole numbers with the fraction cut off, not rounded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "production/milk_rules.h"

using store::MilkControlRecord;

namespace {

// Fills only the fields the calculations read here; RecNo keeps its default unless the caller sets
// it. The default calving date puts records in the same lactation as far as that date tells.
MilkControlRecord control(const std::string& no, std::int16_t lact, std::int16_t ctrl,
                          const std::string& start, const std::string& date, const std::string& qty,
                          const std::string& yield, const std::string& calving = "01/01/2024") {
  MilkControlRecord c;
  c.ShownNationalNo = no;
  c.LactationNo = lact;
  c.ControlNo = ctrl;
  c.PeriodStart = start;
  c.ControlDate = date;
  c.Quantity = qty;
  c.DailyYield = yield;
  c.CalvingDate = calving;
  return c;
}

}  // namespace

TEST(MilkControlFigures, PeriodYieldAndTotal) {
  struct Case {
    const char *start, *end;
    std::optional<std::int16_t> days;
  };
  // Days are the difference between the two dates, not a count of both ends: 1 to 31 March gives
  // 30. A difference of 0 is raised to 1, which also keeps a later division by the days from being
  // one by zero. A missing date gives no value at all.
  const Case periods[] = {
      {"01/03/2024", "31/03/2024", 30},
      {"15/03/2024", "15/03/2024", 1},   // same day: one day
      {"31/03/2024", "01/03/2024", 30},  // either way round
      {"29/02/2023", "01/03/2023", 1},   // a day that year lacks counts as the next one
      {"__/__/____", "15/03/2024", std::nullopt},
      {"15/03/2024", "", std::nullopt},
  };
  for (const auto& c : periods) EXPECT_EQ(milk::periodDays(c.start, c.end), c.days) << c.start << c.end;

  struct Figures {
    std::int16_t days;
    const char *qty, *prev, *yield, *total;
  };
  // The yield is quantity over days, cut to a whole number: 1000 / 24 = 41.67 gives "41". The
  // total keeps its decimals: 12.5 + 0.25 gives "12.75". A blank quantity or previous total counts
  // as 0.
  const Figures figures[] = {
      {30, "41", "", "1", "41"},     {30, "850", "1200", "28", "2050"},  {24, "1000", "3000", "41", "4000"},
      {30, "", "1200", "0", "1200"}, {10, "12.5", "0.25", "1", "12.75"},
  };
  for (const auto& f : figures) {
    const auto got = milk::controlFigures(f.days, f.qty, f.prev);
    EXPECT_EQ(got.dailyYield, f.yield) << f.qty;
    EXPECT_EQ(got.cumulated, f.total) << f.qty;
  }
}

TEST(MilkControlFigures, TypedWholeNumbersStayWithin16Bits) {
  EXPECT_EQ(milk::wholeNumber16(" 3 "), 3);
  EXPECT_EQ(milk::wholeNumber16("32767"), 32767);
  // The values refused are blanks, numbers above 32767, and anything but plain digits: a decimal
  // point, a letter or a minus sign. Spaces around the digits are accepted, as " 3 " shows.
  for (const char* bad : {"", "  ", "32768", "99999", "1.5", "3a", "-2", "123456"})
    EXPECT_EQ(milk::wholeNumber16(bad), std::nullopt) << bad;
}

TEST(MilkNewestControls, OnePassKeepsTheHighestLiveRecordPerCow) {
  milk::NewestControls n;
  n.add(1, control("FR 1", 1, 1, "", "01/02/2024", "", ""));
  n.add(2, control("FR 2", 1, 1, "", "01/02/2024", "", ""));
  n.add(3, control("FR 1", 1, 2, "", "01/03/2024", "", ""));
  auto deleted = control("@@@", 1, 3, "", "01/04/2024", "", "");
  // The deleted record has the highest number of all, yet it must neither replace a cow's newest
  // control nor count as a cow, so the size stays 2.
  n.add(4, deleted);
  ASSERT_NE(n.of("FR 1"), nullptr);
  EXPECT_EQ(n.of("FR 1")->ControlNo, 2);
  EXPECT_EQ(n.of("FR 2")->ControlNo, 1);
  EXPECT_EQ(n.of("FR 3"), nullptr);
  EXPECT_EQ(n.size(), 2u);
}

TEST(MilkRollBack, LactationRecomputedFromItsRemainingControls) {
  // Every record gets lactation number 1, so in these cases only the calving date tells one
  // lactation from another.
  auto c = [](std::int32_t recNo, std::int16_t ctrl, const char* date, const char* qty, const char* calving,
              bool dead = false) {
    auto r = control(dead ? "@@@" : "FR 1", 1, ctrl, "", date, qty, "", calving);
    r.RecNo = static_cast<std::int16_t>(recNo);
    return r;
  };
  struct Case {
    const char* what;
    std::vector<MilkControlRecord> left;
    milk::LactationProgress expected;
  };
  // The expected values are the newest control's number, its date and the sum of the quantities.
  // In the second case record 7 comes first in the list but is still the newest, and the sum is
  // 500 + 2000 = 2500. In the third, control 9 has another calving date, so neither its number nor
  // its 800 is used. With nothing left the result is 0, a blank date and "0".
  const Case cases[] = {
      {"two controls left",
       {c(1, 1, "01/02/2024", "1000", "01/01/2024"), c(5, 2, "01/03/2024", "2000", "01/01/2024")},
       {2, "01/03/2024", "3000"}},
      {"newest by record number",
       {c(7, 3, "20/03/2024", "500", "01/01/2024"), c(5, 2, "01/03/2024", "2000", "01/01/2024")},
       {3, "20/03/2024", "2500"}},
      {"an earlier lactation does not count",
       {c(2, 9, "01/06/2023", "800", "01/01/2023"), c(5, 1, "01/02/2024", "1500.5", "01/01/2024")},
       {1, "01/02/2024", "1500.5"}},
      {"deleted ones do not count", {c(3, 1, "01/02/2024", "1000", "01/01/2024", true)}, {0, "", "0"}},
      {"none left", {}, {0, "", "0"}},
  };
  for (const auto& k : cases) EXPECT_EQ(milk::progressFrom(k.left, "01/01/2024"), k.expected) << k.what;
}

TEST(MilkFollowUp, LactationShownHerdGroupsAndMeans) {
  auto fat = [](MilkControlRecord r, const char* tb, const char* tp, const char* cells) {
    r.FatRate = tb;
    r.ProteinRate = tp;
    r.CellCount = cells;
    return r;
  };
  // The record number reported for a row is the place in this list, counted from 1, as RecNo is
  // not set here. The order of the lines therefore matters to the checks below.
  std::vector<MilkControlRecord> file = {
      control("FR 1", 1, 5, "01/01/2023", "01/02/2023", "900", "30"),  // 1: earlier lactation
      fat(control("FR 1", 2, 1, "01/02/2024", "25/02/2024", "1000", "41"), "41.7", "33", "250"),  // 2
      fat(control("FR 2", 1, 1, "01/02/2024", "25/02/2024", "1000", "21"), "0", "31", "0"),       // 3
      control("FR 3", 1, 1, "02/02/2024", "25/02/2024", "500", "12"),   // 4: same end only
      control("@@@", 1, 1, "01/02/2024", "25/02/2024", "9999", "999"),  // 5: deleted
      control("FR 1", 2, 2, "25/02/2024", "20/03/2024", "600", "0"),    // 6: alone
  };
  // The spaces around the number must not prevent the match. Rows come newest first and hold only
  // the cow's latest lactation, so record 1 is left out.
  const auto f = milk::followUp(file, " FR 1 ");
  ASSERT_EQ(f.rows.size(), 2u);
  EXPECT_EQ(f.rows[0].recNo, 6);
  EXPECT_EQ(f.rows[1].recNo, 2);
  EXPECT_EQ(f.rows[0].herdMean, 1);                   // alone with a yield of 0: 1
  EXPECT_EQ(f.rows[1].herdMean, (41 + 21 + 12) / 3);  // same start or same end, deleted left out
  EXPECT_DOUBLE_EQ(f.herd.quantity, 1000 + 1000 + 500 + 600);
  // The herd figures cover records 2, 3, 4 and 6, each counted once: 74 / 4 = 18.5, cut to 18.
  EXPECT_EQ(f.herd.dailyMean, (41 + 21 + 12 + 0) / 4);
  // Record 3's rate of 0 is left out, otherwise the mean would be halved: 41.7 alone gives 41.
  // Protein has two rates, (33 + 31) / 2 = 32.
  EXPECT_EQ(f.herd.fat, 41);  // only rates above 0 count
  EXPECT_EQ(f.herd.protein, 32);
  EXPECT_EQ(f.herd.cells, 250);

  // The series turns the rows round, since the follow-up is newest first. The first line of values
  // is the cow's own yield, where a 0 stays 0; the second is the herd mean, here 74 / 3 cut to 24,
  // then 1.
  const auto yield = milk::yieldSeries(f);
  EXPECT_EQ(yield.labels, (std::vector<std::string>{"1", "2"}));  // oldest first
  EXPECT_EQ(yield.values[0], (std::vector<double>{41, 0}));
  EXPECT_EQ(yield.values[1], (std::vector<double>{24, 1}));
  const auto rates = milk::ratesSeries(f);
  EXPECT_EQ(rates.values[0], (std::vector<double>{41, 1}));  // 41.7 drawn 41, none drawn 1
  EXPECT_EQ(rates.values[1], (std::vector<double>{33, 1}));
  EXPECT_EQ(rates.values[2], (std::vector<double>{25, 1}));  // cells / 10

  EXPECT_TRUE(milk::followUp(file, "FR 9").rows.empty());
}

TEST(MilkFollowUp, ControlsBeyondFiftyTwoEachKeepTheirHerdMean) {
  // For each k, FR 1 yields k and FR 2 yields k + 2 with the same start, so the mean is k + 1. The
  // ends never match between the two cows, which leaves the start alone to group them. Starts and
  // ends are not dates here, so they have to be compared as plain text.
  std::vector<MilkControlRecord> file;
  for (int k = 1; k <= 60; ++k) {
    const std::string day = std::to_string(k);
    file.push_back(
        control("FR 1", 1, static_cast<std::int16_t>(k), "s" + day, "e" + day, "10", std::to_string(k)));
    file.push_back(
        control("FR 2", 1, static_cast<std::int16_t>(k), "s" + day, "x", "10", std::to_string(k + 2)));
  }
  const auto f = milk::followUp(file, "FR 1");
  ASSERT_EQ(f.rows.size(), 60u);
  const auto s = milk::yieldSeries(f);
  ASSERT_EQ(s.values[1].size(), 60u);
  // Point p, counted from 0, is control k = p + 1, so its mean k + 1 is p + 2: 2 for the first
  // point and 61 for the last.
  for (std::size_t p = 0; p < 60; ++p) EXPECT_EQ(s.values[1][p], static_cast<double>(p + 2)) << p;
}

TEST(MilkFollowUp, HeaderFigures) {
  struct Case {
    const char *calving, *newest, *total;
    const char *duration, *mean, *projection;
  };
  // From 16/12/2023 to 15/03/2024 is 90 days; 3000 / 90 is cut to 33 and the projection is 33 *
  // 305 = 10065, taken from the cut mean. A blank total still shows the duration, with zeros for
  // the rest, whereas a missing date blanks all three.
  const Case cases[] = {
      {"16/12/2023", "15/03/2024", "3000", "90", "33", "10065"},
      {"15/03/2024", "15/03/2024", "40", "1", "40", "12200"},  // below one day counts one
      {"16/12/2023", "15/03/2024", "", "90", "0", "0"},
      {"", "15/03/2024", "3000", "", "", ""},
      {"16/12/2023", "__/__/____", "3000", "", "", ""},
  };
  for (const auto& c : cases) {
    const auto h = milk::followUpHeader(c.calving, c.newest, c.total, 305);
    EXPECT_EQ(h.duration, c.duration) << c.calving << c.newest;
    EXPECT_EQ(h.dailyMean, c.mean) << c.calving << c.newest;
    EXPECT_EQ(h.projection, c.projection) << c.calving << c.newest;
  }
}

TEST(MilkLactatingList, DaysInMilkAndTreatments) {
  EXPECT_EQ(milk::daysInMilk("15/03/2024", "15/03/2024"), 1);  // calved today
  EXPECT_EQ(milk::daysInMilk("01/12/2023", "15/03/2024"), 105);
  EXPECT_EQ(milk::daysInMilk("__/__/____", "15/03/2024"), std::nullopt);
  // The limit is seven days before the lactation length: 305 - 298 = 7 is near, 305 - 297 = 8 is
  // not.
  EXPECT_TRUE(milk::nearDryingOff(298, 305));
  EXPECT_FALSE(milk::nearDryingOff(297, 305));

  struct Case {
    const char *health, *end;
    bool treated;
  };
  // Both ends of the treatment belong to it. Without a usable end date an animal is not under
  // treatment, even if the start has passed.
  const Case cases[] = {
      {"15/03/2024", "20/03/2024", true},   // starts on the reference date
      {"10/03/2024", "15/03/2024", true},   // ends on it
      {"01/03/2024", "14/03/2024", false},  // over
      {"16/03/2024", "20/03/2024", false},  // not begun
      {"10/03/2024", "00/00/0000", false}, {"10/03/2024", "", false},
      {"10/03/2024", "__/__/____", false}, {"", "20/03/2024", true},  // no start: only its end counts
  };
  for (const auto& c : cases)
    EXPECT_EQ(milk::underTreatment("15/03/2024", c.health, c.end), c.treated) << c.health << c.end;
  // The word must stand at the very start with its capital letter; text may follow it.
  EXPECT_TRUE(milk::isMastitis("Mammite aiguë"));
  EXPECT_FALSE(milk::isMastitis("mammite"));
  EXPECT_FALSE(milk::isMastitis(" Mammite"));
}

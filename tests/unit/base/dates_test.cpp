/*
 * Checks the calendar code behind the stored dates: leap years and month lengths, the strict
 * reader of dd/mm/yyyy texts, the sort keys as text and as numbers, and the counting of days. The
 * cases sit in tables, and a failure prints the input it came from. Where a function has an
 * inverse the same row goes through both, as with serial and fromSerial or addDays and
 * daysBetween. The tests share no state and need no order; only the check of today's date depends
 * on the machine's clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/convert.h"
#include "base/date_keys.h"

using namespace base;

TEST(Dates, LeapYearsFollowTheCalendar) {
  struct Case {
    int year;
    bool leap;
  };
  // A century year is leap only when 400 divides it: 1600 and 2000 are, 1900 and 2100 are not.
  const Case cases[] = {{2024, true},  {2023, false}, {1900, false}, {2000, true},
                        {2100, false}, {1600, true},  {1996, true},  {2001, false}};
  for (const auto& c : cases) EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
}

TEST(Dates, DaysInMonth) {
  struct Case {
    int year, month, days;
  };
  // A month outside 1 to 12 has 0 days, so no day counted from 1 can fit in it.
  const Case cases[] = {{2024, 2, 29},  {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
                        {2024, 1, 31},  {2024, 4, 30},  {2024, 6, 30}, {2024, 9, 30},
                        {2024, 11, 30}, {2024, 12, 31}, {2024, 0, 0},  {2024, 13, 0}};
  for (const auto& c : cases) EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
}

TEST(Dates, ParseAcceptsRealDatesOnly) {
  struct Case {
    const char* text;
    bool ok;
    Date d;
  };
  // The text must be exactly ten characters with digits and slashes in their places: a blank at
  // either end, a one-digit day, a two-digit year, dashes or a plus sign all give no date. The
  // calendar is applied as well, so 29/02/1900 is refused and 29/02/2000 taken.
  const Case cases[] = {
      {"29/02/2024", true, {2024, 2, 29}},
      {"29/02/2000", true, {2000, 2, 29}},
      {"01/01/1900", true, {1900, 1, 1}},
      {"31/12/9999", true, {9999, 12, 31}},
      {"15/03/2024", true, {2024, 3, 15}},
      {"29/02/2023", false, {}},
      {"29/02/1900", false, {}},
      {"31/04/2024", false, {}},
      {"00/01/2024", false, {}},
      {"01/13/2024", false, {}},
      {"01/00/2024", false, {}},
      {"01/01/0000", false, {}},
      {"5_/07/2024", false, {}},
      {"__/__/____", false, {}},
      {"", false, {}},
      {"          ", false, {}},
      {"5/07/2024", false, {}},
      {"05/07/24", false, {}},
      {"05/07/2024 ", false, {}},
      {" 05/07/2024", false, {}},
      {"05-07-2024", false, {}},
      {"+5/07/2024", false, {}},
  };
  for (const auto& c : cases) {
    auto d = parseDate(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << '"' << c.text << '"';
    // A date wrongly refused has already failed above; testing d again keeps an empty result from
    // being dereferenced.
    if (c.ok && d) {
      EXPECT_EQ(*d, c.d) << c.text;
    }
  }
}

TEST(Dates, FormatAndKeys) {
  EXPECT_EQ(formatDate({2024, 3, 5}), "05/03/2024");
  EXPECT_EQ(formatDate({1900, 12, 31}), "31/12/1900");
  EXPECT_EQ(formatDate(*parseDate("07/11/2031")), "07/11/2031");
  // 2024 * 10000 + 3 * 100 + 15, the same digits as the text key of that day.
  EXPECT_EQ(dateNumber({2024, 3, 15}), 20240315);
  struct Case {
    const char* text;
    const char* key;
  };
  // The key takes characters 7 to 10, then 4 and 5, then 1 and 2. Anything after the tenth
  // character is ignored, and fewer than ten give an empty key.
  const Case cases[] = {
      {"15/03/2024", "20240315"}, {"__/__/____", "________"},  // built from the characters as they stand
      {"31/04/2024", "20240431"}, {"15/03/2024 extra", "20240315"}, {"15/03/202", ""}, {"", ""},
      {"é5/03/2024", "202403é5"},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(dateKey(c.text), c.key) << '"' << c.text << '"';
}

// Loaders compare stored dates as numbers: they must order exactly as the text keys do.
TEST(Dates, KeyNumbersOrderAsTheKeys) {
  const char* dates[] = {"15/03/2024", "16/03/2024", "01/04/2024", "31/12/2023",
                         "          ", "__/__/____", "00/00/0000", "01/01/1900"};
  for (const char* a : dates) {
    EXPECT_EQ(dateKeyNumber(a), keyNumber(dateKey(a))) << a;
    // Each date also meets itself here, so equal keys must not compare as less.
    for (const char* b : dates)
      EXPECT_EQ(dateKeyNumber(a) < dateKeyNumber(b), dateKey(a) < dateKey(b)) << a << " " << b;
  }
}

TEST(Dates, FollowUpKeyOfAReproductionEvent) {
  struct Case {
    const char* what;
    const char* event;
    const char* check;
    const char* due;
    const char* key;
  };
  // The rows fit one rule: take the later of event and check, then the due date if it is set and
  // earlier. An unset check keys as underscores, which sort after digits, so it beats the event
  // 20240301 and the due date 20241208 then replaces it; without a due date the underscores
  // remain.
  const Case cases[] = {
      {"check after event", "01/03/2024", "22/03/2024", "__/__/____", "20240322"},
      {"check before event", "01/03/2024", "20/02/2024", "__/__/____", "20240301"},
      {"due before check", "01/03/2024", "22/03/2024", "10/03/2024", "20240310"},
      {"due after check", "01/03/2024", "22/03/2024", "08/12/2024", "20240322"},
      {"pregnancy: unset check, due set", "01/03/2024", "__/__/____", "08/12/2024", "20241208"},
      {"pregnancy without due date", "01/03/2024", "__/__/____", "__/__/____", "________"},
      {"calving", "01/03/2022", "__/__/____", "__/__/____", "________"},
      {"blank check and due", "01/03/2024", "          ", "          ", "20240301"},
      {"zero due date counts as unset", "01/03/2024", "22/03/2024", "00/00/0000", "20240322"},
  };
  for (const auto& c : cases) EXPECT_EQ(followUpKey(c.event, c.check, c.due), c.key) << c.what;
  // Blank dates key as blanks, which sort before digits; the unset mask after them.
  EXPECT_EQ(dateKey("          "), "        ");
  EXPECT_LT(dateKey("          "), dateKey("01/01/1900"));
  EXPECT_GT(dateKey("__/__/____"), dateKey("31/12/9999"));
}

TEST(Dates, SerialDaysCountFrom30December1899) {
  struct Case {
    Date d;
    std::int64_t serial;
  };
  // 1 January 1900 is day 2, so 1 March 1900 is 2 + 31 + 28 = 61. Days before the origin are
  // negative.
  const Case cases[] = {
      {{1899, 12, 30}, 0},   {{1899, 12, 31}, 1},   {{1900, 1, 1}, 2},      {{1900, 3, 1}, 61},
      {{1970, 1, 1}, 25569}, {{2000, 1, 1}, 36526}, {{2024, 2, 29}, 45351}, {{1899, 12, 29}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(serial(c.d), c.serial) << formatDate(c.d);
    EXPECT_EQ(fromSerial(c.serial), c.d) << c.serial;
  }
}

TEST(Dates, DayArithmeticAcrossMonthsYearsAndLeapDays) {
  struct Case {
    Date from;
    std::int64_t days;
    Date to;
  };
  const Case cases[] = {
      {{2024, 1, 31}, 1, {2024, 2, 1}},  {{2024, 2, 28}, 1, {2024, 2, 29}},
      {{2023, 2, 28}, 1, {2023, 3, 1}},  {{1900, 2, 28}, 1, {1900, 3, 1}},  // 1900 had no 29 February
      {{2000, 2, 28}, 1, {2000, 2, 29}}, {{2024, 12, 31}, 1, {2025, 1, 1}},
      {{1899, 12, 31}, 1, {1900, 1, 1}}, {{1900, 1, 1}, -3, {1899, 12, 29}},
      {{2024, 3, 1}, -1, {2024, 2, 29}}, {{2024, 1, 1}, 366, {2025, 1, 1}},
      {{2023, 1, 1}, 365, {2024, 1, 1}}, {{2024, 5, 10}, 280, {2025, 2, 14}},  // a gestation
      {{2024, 5, 10}, 0, {2024, 5, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addDays(c.from, c.days), c.to) << formatDate(c.from) << " + " << c.days;
    // The count is signed, second date minus first: 1 January 1900 to 29 December 1899 gives -3.
    EXPECT_EQ(daysBetween(c.from, c.to), c.days) << formatDate(c.from) << " -> " << formatDate(c.to);
  }
}

TEST(Dates, WeekdaysRunFromSunday1ToSaturday7) {
  struct Case {
    Date d;
    int weekday;
  };
  // The weekday is the serial day modulo 7, with 0 read as 7: 29 February 2024 is 45351, which
  // leaves 5, and 1 January 2000 is 36526, which leaves 0. The 1815 row has a negative serial, for
  // which the C++ remainder is never positive.
  const Case cases[] = {
      {{1899, 12, 30}, 7},  // Saturday
      {{1899, 12, 31}, 1},  // Sunday
      {{1900, 1, 1}, 2},    // Monday
      {{1969, 7, 20}, 1},   // Sunday
      {{2000, 1, 1}, 7},    // Saturday
      {{2024, 2, 29}, 5},   // Thursday
      {{2024, 12, 25}, 4},  // Wednesday
      {{2025, 1, 3}, 6},    // Friday
      {{2025, 1, 6}, 2},    // Monday
      {{2025, 1, 7}, 3},    // Tuesday
      {{1815, 6, 18}, 1},   // Sunday, before the serial origin
  };
  for (const auto& c : cases) EXPECT_EQ(weekday(c.d), c.weekday) << formatDate(c.d);
}

TEST(Dates, ValidityAndToday) {
  EXPECT_TRUE(isValid({2024, 2, 29}));
  EXPECT_FALSE(isValid({2023, 2, 29}));
  EXPECT_FALSE(isValid({0, 1, 1}));
  EXPECT_FALSE(isValid({10000, 1, 1}));
  EXPECT_FALSE(isValid({}));
  Date t = today();
  EXPECT_TRUE(isValid(t));
  EXPECT_GE(t.year, 2024);
}

TEST(Times, LongFormat) {
  EXPECT_EQ(formatTime({9, 5, 3}), "09:05:03");
  EXPECT_EQ(formatTime({23, 59, 59}), "23:59:59");
  EXPECT_EQ(formatTime({0, 0, 0}), "00:00:00");
}

// From 30 January to 15 March 2024 is 1 + 29 + 15 = 45 days, whichever date comes first. Blanks
// around a date and other separators are accepted here, though parseDate refuses them.
TEST(Dates, AgeDaysReadTheDatesByPosition) {
  struct Case {
    const char* birth;
    const char* ref;
    std::int64_t days;  // -1 when no age
  } cases[] = {
      {"30/01/2024", "15/03/2024", 45},    {"15/03/2024", "30/01/2024", 45},  // absolute
      {" 30/01/2024  ", "15/03/2024", 45}, {"30/01/2024", "15/03/2024 ", 45},
      {"30-01-2024", "15/03/2024", 45},  // parts by position, any separator
      {"__/__/____", "15/03/2024", -1},    {"", "15/03/2024", -1},
      {"30/01/24", "15/03/2024", -1},      {"30/13/2024", "15/03/2024", -1},
      {"00/01/2024", "15/03/2024", -1},    {"15/03/2024", "          ", -1},
  };
  for (const auto& c : cases) {
    const auto d = base::ageDays(c.birth, c.ref);
    // -1 can stand for "no age" because an age is an absolute count and never negative.
    EXPECT_EQ(d ? *d : -1, c.days) << c.birth << " " << c.ref;
  }
}

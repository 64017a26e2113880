/*
 * Pins the number and text conversions through tables of inputs and expected results: trimming,
 * reading the number a text starts with, narrowing to whole numbers and writing numbers out. Three
 * ways of losing a fraction stand side by side and must not be merged. roundEven and the patterns
 * made of two or more zeros send halves to the even neighbour, the other patterns send halves away
 * from zero, and saturating drops the fraction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "base/convert.h"

using namespace base;

TEST(Trim, RemovesBlanksOnlyAtTheEndsAsked) {
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"  Vache  ", "Vache", "Vache  ", "  Vache"},
      {"", "", "", ""},
      {"    ", "", "", ""},
      {" a b ", "a b", "a b ", " a b"},
      {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},  // tabs are not blanks
      {" Génisse ", "Génisse", "Génisse ", " Génisse"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(ltrim(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(rtrim(c.in), c.right) << '"' << c.in << '"';
  }
}

TEST(Val, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"  12.5abc", 12.5},
      {"12/05/2004", 12},  // a date's value is its day
      {"__/__/____", 0},   // an empty date box
      {"@@@", 0},
      {"", 0},
      {"   ", 0},
      {"1.2.3", 1.2},
      {"-3", -3},
      {"+7", 7},
      {" -0.45", -0.45},
      {".5", 0.5},
      {"12.", 12},
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {"abc12", 0},
      {"1E3", 1000},
      {"2.5e-1x", 0.25},
      {"12E", 12},  // an exponent without digits is not part of the number
      {"12Ex", 12},
      {"0038 Charolaise", 38},
      {"001", 1},
      {"12 34", 12},
      {"1E999", 0},  // out of range has no sound value
      {"\t5", 0},    // only blanks are skipped
  };
  // Nothing here is reported as an error: a text without a number gives 0, which a caller cannot
  // tell from a written zero.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, IgnoresTheLocale) {
  // The program may run under French settings where the decimal separator is a comma.
  EXPECT_DOUBLE_EQ(val("0.6"), 0.6);
  // Reading stops at the comma, which leaves the 0 before it.
  EXPECT_DOUBLE_EQ(val("0,6"), 0);
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    std::int64_t n;
  };
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0, 0},
      {7, 7},
      {1e20, std::numeric_limits<std::int64_t>::max()},
      {-1e20, std::numeric_limits<std::int64_t>::min()},
  };
  // 1e20 does not fit in 64 bits, and casting such a double to an integer is undefined in C++, so
  // the result must stop at the nearest bound.
  for (const auto& c : cases) EXPECT_EQ(roundEven(c.x), c.n) << c.x;
  EXPECT_EQ(roundEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Saturating, DropsTheFractionAndStopsAtTheTypesBounds) {
  struct Case {
    double x;
    std::int64_t as16, as32, as64;
  };
  constexpr auto i16 = std::numeric_limits<std::int16_t>::max();
  constexpr auto i32 = std::numeric_limits<std::int32_t>::max();
  constexpr auto i64 = std::numeric_limits<std::int64_t>::max();
  // Each width is bounded on its own: -40000 stops at -32768 in 16 bits and passes whole in 32 and
  // 64. The lower bounds are written as minus the maximum, minus one, so that no step overflows.
  const Case cases[] = {
      {2.9, 2, 2, 2},
      {-2.9, -2, -2, -2},
      {32767, i16, 32767, 32767},
      {32768, i16, 32768, 32768},
      {-40000, -i16 - 1, -40000, -40000},
      {99999999999.0, i16, i32, 99999999999},
      {-99999999999.0, -i16 - 1, -i32 - 1, -99999999999},
      {1e300, i16, i32, i64},
      {-std::numeric_limits<double>::infinity(), -i16 - 1, -i32 - 1, -i64 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(saturating<std::int16_t>(c.x), c.as16) << c.x;
    EXPECT_EQ(saturating<std::int32_t>(c.x), c.as32) << c.x;
    EXPECT_EQ(saturating<std::int64_t>(c.x), c.as64) << c.x;
  }
  // Read from a text: the value as val reads it.
  EXPECT_EQ(valAs<int>("99999999999"), i32);
  EXPECT_EQ(valAs<int>(" 2024abc"), 2024);
  // The exponent is applied before the bound: 1E12 is an ordinary double, but above 2147483647, so
  // the int stops there.
  EXPECT_EQ(valAs<int>("1E12"), i32);
  EXPECT_EQ(valAs<std::int16_t>("x"), 0);
}

TEST(Str, PositiveNumbersGetALeadingBlank) {
  struct Case {
    double x;
    const char* s;
    const char* plain;
  };
  // str keeps a place for the sign, a blank from zero up and a minus below, while numberText gives
  // the same digits without the blank. Negative zero must lose its sign. The exponent form has a
  // capital E, a sign and at least two digits, as in 1E-05.
  const Case cases[] = {
      {12, " 12", "12"},
      {-3, "-3", "-3"},
      {0, " 0", "0"},
      {-0.0, " 0", "0"},
      {0.45, " 0.45", "0.45"},
      {12.5, " 12.5", "12.5"},
      {-12.5, "-12.5", "-12.5"},
      {0.1 + 0.2, " 0.3", "0.3"},  // 15 significant digits, not the binary noise
      {1234567, " 1234567", "1234567"},
      {1e20, " 1E+20", "1E+20"},
      {0.00001, " 1E-05", "1E-05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(str(c.x), c.s) << c.x;
    EXPECT_EQ(numberText(c.x), c.plain) << c.x;
  }
}

TEST(Str, SinglesAndWholeNumbersShowTheirOwnDigits) {
  // Widened to double, 0.6f is about 0.600000023841858, so writing it with the 15 digits of a
  // double would show that tail. A single needs its own, shorter precision.
  EXPECT_EQ(str(0.6f), " 0.6");
  EXPECT_EQ(numberText(0.45f), "0.45");
  EXPECT_EQ(str(static_cast<std::int16_t>(-7)), "-7");
  EXPECT_EQ(str(42), " 42");
  EXPECT_EQ(numberText(static_cast<std::int32_t>(100000)), "100000");
}

TEST(Format, WholeNumberPatternsPadWithZerosAndRoundHalvesToEven) {
  struct Case {
    double x;
    const char* pattern;
    const char* out;
  };
  // The zeros set a least width, not a limit: 12345 keeps its five digits under 0000, and 999.6
  // rounds up to 1000 under 000. The minus sign is not counted in the width, so -5 gives -0005.
  const Case cases[] = {
      {5, "0000", "0005"},   {123, "0000", "0123"},  {12345, "0000", "12345"}, {2.5, "0000", "0002"},
      {3.5, "0000", "0004"}, {-5, "0000", "-0005"},  {7, "000", "007"},        {1, "000", "001"},
      {90, "000", "090"},    {999.6, "000", "1000"}, {4, "00", "04"},          {0, "00", "00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.out) << c.x << " " << c.pattern;
}

TEST(Format, DecimalPatternsRoundHalvesAwayFromZero) {
  struct Case {
    double x;
    const char* pattern;
    const char* out;
  };
  // Halves are judged on the decimal digits, not on the binary value. The double nearest 1.005
  // lies slightly below it, so rounding the stored value would give 1.00 instead of 1.01. A result
  // that rounds to zero loses its minus sign, as -0.001 does. The single 0 belongs to this table:
  // 2.5 gives 3 here, but 0002 under 0000.
  const Case cases[] = {
      {0, "0.00", "0.00"},
      {1.005, "0.00", "1.01"},
      {2.675, "0.00", "2.68"},
      {12.345, "0.00", "12.35"},
      {-12.345, "0.00", "-12.35"},
      {0.125, "0.00", "0.13"},
      {9.999, "0.00", "10.00"},
      {-0.001, "0.00", "0.00"},
      {0.6, "0.00", "0.60"},
      {1234.5, "0.00", "1234.50"},
      {0.05, "0.0", "0.1"},
      {0.25, "0.0", "0.3"},
      {-0.25, "0.0", "-0.3"},
      {99.96, "0.0", "100.0"},
      {3.14159, "#0.0", "3.1"},
      {0.5, "#0.0", "0.5"},
      {2.345, "#0.00", "2.35"},
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {0.4, "0", "0"},
      {1e-9, "0.00", "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.out) << c.x << " " << c.pattern;
  EXPECT_EQ(format(2.675f, "0.00"), "2.68");
  EXPECT_EQ(format(7, "000"), "007");
}

TEST(Format, AreaPatternDropsTheZeroBeforeThePoint) {
  struct Case {
    double x;
    const char* pattern;
    const char* out;
  };
  // A # shows a digit only where there is one, so 0.5 starts at the point, yet 0.995 carries into
  // the whole part and gives 1.00. The final 0 of ##0 still shows a zero value as 0.
  const Case cases[] = {
      {2.5, "####.00", "2.50"},
      {0.5, "####.00", ".50"},
      {0, "####.00", ".00"},
      {12.5, "####.00", "12.50"},
      {0.995, "####.00", "1.00"},
      {0.004, "####.00", ".00"},
      {-0.5, "####.00", "-.50"},
      {10.05, "####.00", "10.05"},
      {12345.678, "####.00", "12345.68"},
      {0, "##0", "0"},
      {4, "##0", "4"},
      {2.5, "##0", "3"},
      {1234, "##0", "1234"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.out) << c.x << " " << c.pattern;
  EXPECT_EQ(format(0.6f, "####.00"), ".60");
}

TEST(Format, AnUnknownPatternIsRefused) {
  // Refusing by exception, the empty pattern included, keeps a mistyped pattern from printing a
  // plausible but wrong number.
  EXPECT_THROW(format(1.0, "#,##0"), std::invalid_argument);
  EXPECT_THROW(format(1.0, ""), std::invalid_argument);
}

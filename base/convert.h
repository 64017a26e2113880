#pragma once
// Conversions with exact semantics, each written once for the whole program.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// ---- texts -------------------------------------------------------------------------------
std::string trim(std::string_view s);  // blanks removed at both ends (blanks only, not tabs)
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// Numeric value of a text: leading blanks skipped, an optional sign, digits with a point as the
// decimal separator, up to the first character that cannot continue the number; 0 when the
// text does not begin with a number. "  12.5abc" -> 12.5, "12/05/2004" -> 12, "1.2.3" -> 1.2.
// An exponent ("1E3") is read as the number does: 1000.
double val(std::string_view s);

// Whole-number rounding with halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
std::int64_t roundEven(double x);

// A number as an integer of type T, its fraction dropped (toward zero): the one conversion of
// typed and stored numbers to integers. A number beyond T's range gives T's nearest bound (an
// 11-digit year is larger than any year, never another year); NaN gives 0.
template <std::integral T>
T saturating(double x) {
  if (x != x) return 0;
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  if (x <= static_cast<double>(lo)) return lo;
  // The double nearest to hi may be hi + 1 (for 64-bit types): anything at or above it is hi.
  if (x >= static_cast<double>(hi)) return hi;
  return static_cast<T>(x);
}

// The numeric value of a text (as val reads it) as an integer of type T, saturated as above.
template <std::integral T>
T valAs(std::string_view s) {
  return saturating<T>(val(s));
}

// A number as text: a positive number (or 0) gets a leading blank, a negative one its minus sign;
// whole numbers without decimals, others with the shortest decimals within 15 significant digits
// ("12.5", 0.1 + 0.2 -> " 0.3"): " 12", "-3". Very large or small numbers take an exponent: " 1E+20".
std::string str(double x);
// A single (a float field of a record) shows its 7 significant digits: 0.6f -> " 0.6".
std::string str(float x);
template <std::integral T>
std::string str(T x) {
  return str(static_cast<double>(x));
}

// A number as plain text without leading blank: "12", "-3", "0.45" (value-line writing).
std::string numberText(double x);
std::string numberText(float x);
template <std::integral T>
std::string numberText(T x) {
  return numberText(static_cast<double>(x));
}

// Number formats: "0000", "000", "00" (zero-padded whole numbers, rounded half to even),
// "0.00", "0.0", "#0.0", "#0.00", "0", "##0" (fixed decimals, rounded half away from zero as the
// formats do, on the number's 15 significant decimal digits, 7 for a single: 2.675 -> "2.68"),
// "####.00" (two decimals without a digit before the point below 1: 2.5 -> "2.50", 0.5 -> ".50",
// 0 -> ".00").
// Any other pattern throws std::invalid_argument.
std::string format(double x, std::string_view pattern);
std::string format(float x, std::string_view pattern);
template <std::integral T>
std::string format(T x, std::string_view pattern) {
  return format(static_cast<double>(x), pattern);
}

// ---- dates -------------------------------------------------------------------------------
struct Date {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const Date&, const Date&) = default;
  friend auto operator<=>(const Date&, const Date&) = default;
};

bool isLeapYear(int year);             // the calendar's rule: 2000 yes, 1900 and 2100 no
int daysInMonth(int year, int month);  // 1..12; 0 for a month out of range
bool isValid(const Date& d);           // a real calendar day, year 1 to 9999

// "dd/mm/yyyy" -> a real calendar date; anything else (blanks, "__/__/____", 31/04, 29/02/2023,
// "5_/07/2024", wrong length) -> nullopt.
std::optional<Date> parseDate(std::string_view text);
std::string formatDate(const Date& d);  // "dd/mm/yyyy"
Date today();                           // the computer's date (windows use the run time's clock)

// Numeric key yyyymmdd of a real date.
int dateNumber(const Date& d);

// Days since 30/12/1899 (the serial day number of the desktop platforms), and back.
std::int64_t serial(const Date& d);
Date fromSerial(std::int64_t serial);
Date addDays(const Date& d, std::int64_t days);
std::int64_t daysBetween(const Date& from, const Date& to);  // to - from
int weekday(const Date& d);                                  // Sunday 1 .. Saturday 7

// ---- ages ----------------------------------------------------------------------------------
// The date an age is counted from: a text (its blanks at both ends ignored) whose numeric value is
// above 0, split by position (day: its first two characters, month: the 4th and 5th, year: the
// last four); nullopt when it is shorter than ten characters or its parts make no calendar date.
std::optional<Date> ageDate(std::string_view text);
// Days between two such dates (absolute); nullopt when either is missing.
std::optional<std::int64_t> daysApart(const std::optional<Date>& a, const std::optional<Date>& b);
// Days between a birth date and the reference date, both read as ageDate reads them.
std::optional<std::int64_t> ageDays(std::string_view birthDate, std::string_view refDate);

struct Time {
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const Time&, const Time&) = default;
};
std::string formatTime(const Time& t);  // "HH:MM:SS", the long time format of French settings

}  // namespace base

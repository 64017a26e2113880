/*
 * Turns numbers, dates and times into the texts the program shows and stores, and reads such texts
 * back. Numbers are read leniently by val and written from their decimal digits, with 15
 * significant digits for a double and 7 for a float. Dates are handled as day counts: serial and
 * fromSerial carry the arithmetic, and addDays, daysBetween and weekday rest on them. parseDate
 * takes only exact calendar dates, while ageDate accepts looser texts for working out ages.
 */
#include "base/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/codepage.h"

namespace base {

// ---- texts -------------------------------------------------------------------------------

std::string ltrim(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// Only the space character is cut, not tabs. The second loop stops at i, so a text of blanks gives
// an empty text and not a negative length.
std::string trim(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  return std::string(s.substr(i, n - i));
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Reads the number a text begins with and ignores the rest: " -12.5 kg" gives -12.5, "12,5" gives
// 12 because only the point is decimal, and "abc" gives 0.
double val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // The sign is taken off here because from_chars refuses a leading "+"; it is applied to the
  // result at the end.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // The number is rebuilt in a plain form that from_chars reads whatever the locale.
  std::string number;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) {
    number += s[i++];
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    std::string fraction;
    while (j < s.size() && isDigit(s[j])) fraction += s[j++];
    // A point counts only with a digit on one side at least: ".5" and "5." are numbers, "." alone
    // is not.
    if (!fraction.empty() || digits > 0) {
      number += '.';
      number += fraction;
      digits += fraction.size();
      i = j;
    }
  }
  if (digits == 0) return 0.0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    std::size_t start = j;
    while (j < s.size() && isDigit(s[j])) exponent += s[j++];
    if (j > start) number += exponent;  // "12E" is 12, the E cannot continue the number
  }
  double x = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), x);
  (void)ptr;
  // Out of range ("1E999") has no sound value: it reads as no number at all.
  if (ec != std::errc()) return 0.0;
  return negative ? -x : x;
}

std::int64_t roundEven(double x) {
  if (std::isnan(x)) return 0;
  double fl = std::floor(x);
  double diff = x - fl;
  double r = fl;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0.0)) r = fl + 1.0;
  return saturating<std::int64_t>(r);
}

namespace {

// Shortest text of x within `precision` significant digits, exponent written "E+20".
template <class T>
std::string generalText(T x, int precision) {
  // Catches negative zero too, which would otherwise show as "-0".
  if (x == 0) return "0";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
  if (ec != std::errc()) return "0";
  std::string out(buf, end);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

// The blank takes the place of the sign, so 5 gives " 5" and -5 gives "-5".
std::string withBlank(std::string text) {
  if (!text.empty() && text[0] == '-') return text;
  return " " + text;
}

}  // namespace

// Doubles show 15 significant digits and singles 7, as the platform's Str does, so that a sum
// like 0.1 + 0.2 shows "0.3" and a single 0.6 shows "0.6".
std::string str(double x) { return withBlank(generalText(x, 15)); }
std::string str(float x) { return withBlank(generalText(x, 7)); }
std::string numberText(double x) { return generalText(x, 15); }
std::string numberText(float x) { return generalText(x, 7); }

namespace {

// x with `decimals` decimals, rounded half away from zero on its decimal digits (`precision`
// significant digits), as the number formats do.
template <class T>
std::string fixedText(T x, int decimals, int precision) {
  // NaN and infinity have no digits to place, so they keep the text to_chars gives them.
  if (std::isnan(x) || std::isinf(x)) return generalText(x, precision);
  bool negative = x < 0;
  std::string digits;  // significant digits
  int exponent = 0;    // x = d.ddd * 10^exponent
  if (x == 0) {
    digits = "0";
  } else {
    char buf[64];
    // Rounding starts from the shown digits, not the binary value. 1.005 is stored slightly below
    // itself, but its 15 digits are 100500000000000; with two decimals "100" is kept, the next
    // digit is 5, and the result is "1.01".
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, negative ? -x : x, std::chars_format::scientific, precision - 1);
    if (ec != std::errc()) return "0";
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
      if (isDigit(c)) digits += c;
    // from_chars takes a "-" but not a "+" before a whole number, so a plus is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  }
  // Place the point: `point` digits of `digits` are the whole part.
  long point = static_cast<long>(exponent) + 1;
  // A number below 1 gets leading zeros until one digit stands before the point: 0.05 has exponent
  // -2 and point -1, two zeros go in, and the digits begin "005".
  if (point < 1) {
    digits.insert(0, static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  std::size_t keepLength = static_cast<std::size_t>(point) + static_cast<std::size_t>(decimals);
  // Guarantees that the digit deciding the rounding exists; large numbers are filled with zeros up
  // to the point.
  if (digits.size() < keepLength + 1) digits.resize(keepLength + 1, '0');
  std::string keep = digits.substr(0, keepLength);
  if (digits[keepLength] >= '5') {
    std::size_t k = keep.size();
    // Carries through the nines from the right. For 9.995 with two decimals "999" becomes "000"
    // and then "1000", which reads "10.00".
    while (k > 0) {
      --k;
      if (keep[k] == '9') {
        keep[k] = '0';
      } else {
        ++keep[k];
        break;
      }
      if (k == 0) {
        keep.insert(0, 1, '1');
        break;
      }
    }
  }
  // Cut from the end, because a carry may have made keep one digit longer than keepLength.
  std::string whole = keep.substr(0, keep.size() - static_cast<std::size_t>(decimals));
  std::string fraction = keep.substr(keep.size() - static_cast<std::size_t>(decimals));
  std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  std::string out = whole;
  if (decimals > 0) out += "." + fraction;
  // A negative number that rounds to zero loses its sign: -0.001 with two decimals gives "0.00".
  bool allZero = keep.find_first_not_of('0') == std::string::npos;
  if (negative && !allZero) out.insert(0, 1, '-');
  return out;
}

// The width counts digits without the sign, so -5 in width 2 gives "-05"; longer numbers are not
// cut. The sign is removed from the text because negating the lowest 64-bit value would overflow.
std::string paddedWhole(std::int64_t n, std::size_t width) {
  bool negative = n < 0;
  std::string digits = std::to_string(n);
  if (negative) digits.erase(0, 1);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

template <class T>
std::string formatAny(T x, std::string_view pattern, int precision) {
  // These patterns round halves to even and the others away from zero: 2.5 gives "02" with "00"
  // but "3" with "0". A pattern not listed here throws, so a new one needs its own case.
  if (pattern == "0000" || pattern == "000" || pattern == "00")
    return paddedWhole(roundEven(static_cast<double>(x)), pattern.size());
  if (pattern == "0") return fixedText(x, 0, precision);
  if (pattern == "0.0" || pattern == "#0.0") return fixedText(x, 1, precision);
  if (pattern == "0.00" || pattern == "#0.00") return fixedText(x, 2, precision);
  if (pattern == "##0") return fixedText(x, 0, precision);
  if (pattern == "####.00") {
    // No digit is required before the point: 0.5 -> ".50", 0 -> ".00", -0.5 -> "-.50".
    std::string out = fixedText(x, 2, precision);
    const std::size_t at = out[0] == '-' ? 1 : 0;
    if (out.compare(at, 2, "0.") == 0) out.erase(at, 1);
    return out;
  }
  throw std::invalid_argument("unknown number format: " + std::string(pattern));
}

}  // namespace

std::string format(double x, std::string_view pattern) { return formatAny(x, pattern, 15); }
std::string format(float x, std::string_view pattern) { return formatAny(x, pattern, 7); }

// ---- dates -------------------------------------------------------------------------------

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

// The month is checked before daysInMonth is asked, and the limits on the year keep formatDate's
// result at ten characters.
bool isValid(const Date& d) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= daysInMonth(d.year, d.month);
}

// Accepts exactly dd/mm/yyyy with digits in each place. "1/2/2024" is refused for its length and
// "29/02/2023" because that day does not exist.
std::optional<Date> parseDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (!isDigit(text[i])) return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  Date d;
  if (!number(0, 2, d.day) || !number(3, 2, d.month) || !number(6, 4, d.year)) return std::nullopt;
  if (!isValid(d)) return std::nullopt;
  return d;
}

std::string formatDate(const Date& d) {
  return paddedWhole(d.day, 2) + "/" + paddedWhole(d.month, 2) + "/" + paddedWhole(d.year, 4);
}

Date today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm counts years from 1900 and months from 0, hence the two corrections below.
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// 12/03/2024 gives 20240312. Such numbers sort as the dates do, but their difference is not a
// number of days.
int dateNumber(const Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

namespace {

// Days since 01/01/1970 of a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March, so that a leap day falls at the end of its year; January and
  // February belong to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: 1 April gives (153 + 2) / 5 = 31, and 1 January gives 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 is the count for 01/01/1970, which therefore gives 0.
  return era * 146097 + doe - 719468;
}

Date civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, so the last day of a leap year stays in its
  // own year. For 01/01/1970 doe is 135080 and yoe 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kSerialOf1970 = 25569;  // 01/01/1970 counted from 30/12/1899

}  // namespace

// The date is not checked: a day past the end of its month runs on into the next, so 31/02/2024
// counts as 02/03/2024. Days before 30/12/1899 are negative.
std::int64_t serial(const Date& d) { return daysFromCivil(d.year, d.month, d.day) + kSerialOf1970; }

Date fromSerial(std::int64_t s) { return civilFromDays(s - kSerialOf1970); }

Date addDays(const Date& d, std::int64_t days) { return fromSerial(serial(d) + days); }

std::int64_t daysBetween(const Date& from, const Date& to) { return serial(to) - serial(from); }

namespace {

// One part of a date text, by position, as its leading number.
int datePart(std::string_view s, std::size_t at, std::size_t n) {
  if (at >= s.size()) return 0;
  return valAs<int>(s.substr(at, n));
}

}  // namespace

std::optional<Date> ageDate(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!(val(text) > 0) || text.size() < 10) return std::nullopt;
  // The year is taken from the last four characters, day and month from fixed places at the start.
  // Day 31 passes in every month, and serial then runs it on.
  const Date d{datePart(text, text.size() - 4, 4), datePart(text, 3, 2), datePart(text, 0, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  return d;
}

// The distance has no sign, so the order of the two dates does not matter; if either is absent
// there is no result.
std::optional<std::int64_t> daysApart(const std::optional<Date>& a, const std::optional<Date>& b) {
  if (!a || !b) return std::nullopt;
  const std::int64_t d = daysBetween(*a, *b);
  return d < 0 ? -d : d;
}

std::optional<std::int64_t> ageDays(std::string_view birthDate, std::string_view refDate) {
  return daysApart(ageDate(birthDate), ageDate(refDate));
}

int weekday(const Date& d) {
  // Serial day 0, 30/12/1899, was a Saturday.
  std::int64_t r = (serial(d) + 6) % 7;
  // The remainder of a negative number is negative in C++, which happens for dates well before
  // 1899. Sunday is 1 and Saturday 7: 01/01/1970 has serial 25569, remainder 4, and gives 5, a
  // Thursday.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

std::string formatTime(const Time& t) {
  return paddedWhole(t.hour, 2) + ":" + paddedWhole(t.minute, 2) + ":" + paddedWhole(t.second, 2);
}

}  // namespace base

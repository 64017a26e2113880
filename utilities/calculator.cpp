/*
 * Does the arithmetic behind the calculator's keys on values the session owns; a Calculator object
 * holds just a reference to them. For a calculation, the number is parsed from the display text,
 * combined with the accumulator and formatted back into text. An operator key stores the first
 * operand and the pending operation, and equals or percent uses both, then clears them. Numbers
 * that do not fit a 64-bit count of ten-thousandths end in fail, which also resets the pending
 * operation.
 */
#include "utilities/calculator.h"

#include <cmath>
#include <cstdio>

#include "base/convert.h"

namespace utilities {

namespace {

// Pending keeps these numbers between keys; 0 has to remain the idle state.
enum Op { None = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

constexpr double AmountScale = 10000.0;
// 2^63: the first value beyond a signed 64-bit count.
constexpr double AmountLimit = 9223372036854775808.0;

// The upper bound is strict because 2^63 itself does not fit a signed 64-bit count, while -2^63
// does. Infinities and NaN are turned away first.
bool inRange(double x) {
  return std::isfinite(x) && x * AmountScale < AmountLimit && x * AmountScale >= -AmountLimit;
}

}  // namespace

double displayValue(const std::string& display) { return base::val(display); }

// Rounds to the nearest ten-thousandth: 12.34567 becomes 123457, that is 12.3457. The range test
// must come first, as llround has no defined result for a value that does not fit.
std::optional<std::int64_t> toAmount(double x) {
  if (!inRange(x)) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(x * AmountScale));
}

double fromAmount(std::int64_t a) { return static_cast<double>(a) / AmountScale; }

// The largest double has 309 digits before the point, so 400 characters hold it with the few
// decimals asked for here. With two decimals, -0.001 prints as "-0.00" and comes back as "0.00".
std::string fixed(double x, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  std::string s = buf;
  // A value that rounds to zero shows no sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string plainText(std::int64_t amount) {
  const bool negative = amount < 0;
  // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose opposite does not
  // fit the signed type.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  std::string s = (negative ? "-" : " ") + std::to_string(magnitude / 10000);
  // Adding 10000 and dropping the leading 1 keeps the zeros in front: a remainder of 500 becomes
  // 10500, then "0500", and finally "05" once the trailing zeros go.
  std::string decimals = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) s += "." + decimals;
  return s;
}

// NewEntryMark says that the number on display is finished, so the next digit replaces it instead
// of extending it.
void Calculator::digit(Panel& p, char d) {
  if (v_.NewEntryMark) {
    v_.NewEntryMark = false;
    p.display.clear();
  }
  p.display += d;
}

// The memory and its indicator are left as they are. "Erreur" reads as 0 and gives way to the next
// digit.
Outcome Calculator::fail(Panel& p) {
  p.display = "Erreur";
  v_.Pending = None;
  v_.Accumulator = 0;
  v_.NewEntryMark = true;
  return Outcome::Error;
}

Outcome Calculator::operatorKey(Panel& p, int op) {
  if (v_.Pending != None) return Outcome::Refused;
  const auto value = toAmount(displayValue(p.display));
  if (!value) return fail(p);
  v_.NewEntryMark = true;
  v_.Pending = op;
  v_.Accumulator = *value;  // nothing pending: the accumulator held 0
  // "12.50" becomes " 12.5" here; after the other operators the display keeps the text as typed.
  if (op == Add) p.display = plainText(v_.Accumulator);
  return Outcome::Done;
}

// Plain sums work on whole ten-thousandths, so 0.1 + 0.2 is 1000 + 2000 = 3000, shown as 0.30, and
// overflow is detected exactly. The other cases work in doubles and rely on the range test at the
// end.
std::optional<double> Calculator::result(const std::string& display, bool percent) const {
  const double x = displayValue(display);
  const double a = fromAmount(v_.Accumulator);
  double r = 0;
  switch (v_.Pending) {
    case Add:
    case Subtract: {
      if (percent) {
        // The first operand plus or minus that percentage of itself.
        const double share = a * x / 100.0;
        // With 200 held and 10 on display, the share is 20: "+" gives 220 and "-" gives 180.
        r = v_.Pending == Add ? a + share : a - share;
        break;
      }
      const auto second = toAmount(x);
      if (!second) return std::nullopt;
      std::int64_t sum = 0;
      const bool overflow = v_.Pending == Add ? __builtin_add_overflow(v_.Accumulator, *second, &sum)
                                              : __builtin_sub_overflow(v_.Accumulator, *second, &sum);
      if (overflow) return std::nullopt;
      r = fromAmount(sum);
      break;
    }
    case Multiply:
      r = x * a;
      if (percent) r /= 100.0;
      break;
    case Divide:
      // An empty display reads as 0 too, so it ends as an error here.
      if (x == 0) return std::nullopt;
      r = a / x;
      if (percent) r /= 100.0;
      break;
    default: return 0.0;
  }
  if (!inRange(r)) return std::nullopt;
  return r;
}

// The display, the memory and the accumulator change currency together, so a pending operation
// goes on with matching amounts. Going to euros, 100 francs give 15.24 on display and in the
// accumulator, both rounded to cents, while the memory keeps 15.2449. Asking for the current
// currency returns at once, or the amounts would be converted twice.
Outcome Calculator::changeCurrency(Panel& p, bool toEuros) {
  if (v_.EuroMode == toEuros) return Outcome::Done;
  const auto convert = [toEuros](double x) { return toEuros ? x / FrancsPerEuro : x * FrancsPerEuro; };
  const double x = displayValue(p.display);
  const auto memory = toAmount(convert(fromAmount(v_.Memory)));
  const double first = std::round(convert(fromAmount(v_.Accumulator)) * 100.0) / 100.0;
  const auto accumulator = toAmount(first);
  v_.EuroMode = toEuros;
  if (!memory || !accumulator || !inRange(convert(x))) return fail(p);
  // A display worth 0 keeps its text, so an empty one stays empty.
  if (x != 0) p.display = fixed(convert(x), 2) + "  ";
  v_.Memory = *memory;
  v_.Accumulator = *accumulator;
  return Outcome::Done;
}

Outcome Calculator::press(Panel& p, Key k) {
  switch (k) {
    case Key::Point: p.display += '.'; return Outcome::Done;
    case Key::Add: return operatorKey(p, Add);
    case Key::Subtract: return operatorKey(p, Subtract);
    case Key::Multiply: return operatorKey(p, Multiply);
    case Key::Divide: return operatorKey(p, Divide);
    case Key::Equals:
    case Key::Percent: {
      const bool percent = k == Key::Percent;
      if (v_.Pending == None && !percent) return Outcome::Done;
      const auto r = result(p.display, percent);
      if (!r) return fail(p);
      // "%" with "*" or "/" pending, or with nothing pending, shows the hundredth of the result.
      p.display = fixed(*r, 2);
      v_.Accumulator = 0;
      v_.Pending = None;
      return Outcome::Done;
    }
    case Key::MemoryPlus:
    case Key::MemoryMinus: {
      const auto value = toAmount(displayValue(p.display));
      std::int64_t m = 0;
      // The sum goes to m first, so an overflow leaves the memory as it was. The test of value
      // comes before it is dereferenced.
      if (!value || (k == Key::MemoryPlus ? __builtin_add_overflow(v_.Memory, *value, &m)
                                          : __builtin_sub_overflow(v_.Memory, *value, &m)))
        return fail(p);
      v_.Memory = m;
      p.memoryLit = true;
      v_.NewEntryMark = true;
      return Outcome::Done;
    }
    case Key::MemoryRecall: p.display = fixed(fromAmount(v_.Memory), 2); return Outcome::Done;
    case Key::MemoryClear:
      v_.Memory = 0;
      p.memoryLit = false;
      return Outcome::Done;
    // "C" also drops the pending operation, whereas "CE" keeps it so that the second number can be
    // typed again. Neither touches the memory.
    case Key::Clear:
      p.display.clear();
      v_.Pending = None;
      v_.Accumulator = 0;
      return Outcome::Done;
    case Key::ClearEntry: p.display.clear(); return Outcome::Done;
    case Key::Francs: return changeCurrency(p, false);
    case Key::Euros: return changeCurrency(p, true);
  }
  return Outcome::Done;
}

// In francs, "100" gives "15.24490 "; in euros, "10" gives "65.59570 ".
std::string Calculator::equivalent(const std::string& display) const {
  const double x = displayValue(display);
  const double other = v_.EuroMode ? x * FrancsPerEuro : x / FrancsPerEuro;
  return fixed(other, 5) + " ";
}

}  // namespace utilities

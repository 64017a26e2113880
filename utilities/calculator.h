#pragma once
// The desk calculator's arithmetic: amounts in 64-bit ten-thousandths, one pending operation, a
// memory register, and the franc / euro conversion at 6.55957 francs to the euro. The numbers the
// person works with live as text in the display; each key takes the display and gives it back.
#include <cstdint>
#include <optional>
#include <string>

#include "session/utilities.h"

namespace utilities {

inline constexpr double FrancsPerEuro = 6.55957;

enum class Key {
  Point,
  Add,
  Subtract,
  Multiply,
  Divide,
  Equals,
  Percent,
  MemoryRecall,
  MemoryMinus,
  MemoryPlus,
  MemoryClear,
  Clear,
  ClearEntry,
  Francs,
  Euros
};

// What the window shows: the display and the memory indicator.
struct Panel {
  std::string display;
  bool memoryLit = false;
};

// What a key did beyond the panel.
enum class Outcome {
  Done,
  Refused,  // a second operator while one is pending: nothing changed
  Error     // a division by zero or an amount out of range: the display shows "Erreur"
};

class Calculator {
 public:
  explicit Calculator(session::CalculatorValues& values) : v_(values) {}
  void digit(Panel& p, char d);
  Outcome press(Panel& p, Key k);

  // The equivalent box: the display's amount in the other currency, "#0.00000 ".
  std::string equivalent(const std::string& display) const;

 private:
  Outcome fail(Panel& p);
  Outcome operatorKey(Panel& p, int op);
  // The pending operation's result, or nullopt for an error; 0 when nothing is pending.
  std::optional<double> result(const std::string& display, bool percent) const;
  Outcome changeCurrency(Panel& p, bool toEuros);
  session::CalculatorValues& v_;
};

// The display's value: its leading number, blanks skipped; 0 when it does not begin with one.
double displayValue(const std::string& display);
// An amount rounded to ten-thousandths; nullopt when it lies outside the 64-bit range.
std::optional<std::int64_t> toAmount(double x);
double fromAmount(std::int64_t a);
// "#######0.00" and the like: all integer digits, `decimals` decimals, a minus when negative.
std::string fixed(double x, int decimals);
// The "+" key's form: a blank or a minus, then the amount with only the decimals it has (" 12.5").
std::string plainText(std::int64_t amount);

}  // namespace utilities

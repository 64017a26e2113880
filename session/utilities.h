#pragma once
// Values of the small tools: the calculator's, kept for the whole run whether its window is open
// or not.
#include <cstdint>

namespace session {

struct CalculatorValues {
  bool NewEntryMark = false;
  int Pending = 0;               // 0 none, 1 "+", 2 "-", 3 "*", 4 "/"
  std::int64_t Accumulator = 0;  // ten-thousandths
  std::int64_t Memory = 0;       // ten-thousandths
  bool EuroMode = false;
};

inline CalculatorValues g_Calculator;

inline void resetUtilities() { g_Calculator = {}; }

}  // namespace session

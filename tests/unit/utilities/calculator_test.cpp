// The calculator's arithmetic, key sequence by key sequence, as a person presses the keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "utilities/calculator.h"

namespace {

using utilities::Calculator;
using utilities::Key;
using utilities::Outcome;
using utilities::Panel;

// Presses the keys of "200 * 15 %" (words separated by blanks; a number stands for its digit
// keys) and returns the outcome of the last key.
Outcome pressAll(Calculator& c, Panel& p, const std::string& keys) {
  static const std::vector<std::pair<std::string, Key>> names = {
      {"+", Key::Add},         {"-", Key::Subtract},     {"*", Key::Multiply},       {"/", Key::Divide},
      {"=", Key::Equals},      {"%", Key::Percent},      {"MRC", Key::MemoryRecall}, {"M-", Key::MemoryMinus},
      {"M+", Key::MemoryPlus}, {"MC", Key::MemoryClear}, {"C", Key::Clear},          {"CE", Key::ClearEntry},
      {"Francs", Key::Francs}, {"Euros", Key::Euros},    {".", Key::Point}};
  std::istringstream in(keys);
  std::string word;
  Outcome last = Outcome::Done;
  while (in >> word) {
    bool named = false;
    for (const auto& [n, k] : names)
      if (n == word) {
        last = c.press(p, k);
        named = true;
      }
    if (named) continue;
    for (char ch : word) {
      if (ch == '.')
        last = c.press(p, Key::Point);
      else
        c.digit(p, ch), last = Outcome::Done;
    }
  }
  return last;
}

struct Case {
  const char* keys;
  const char* display;
};

TEST(Calculator, KeySequencesShowTheirResult) {
  const Case cases[] = {
      {"200 * 15 %", "30.00"},
      {"200 + 15 %", "230.00"},  // the first operand plus 15 % of itself
      {"200 - 15 %", "170.00"},
      {"200 / 8 %", "0.25"},
      {"%", "0.00"},  // nothing pending
      {"1 / 3 =", "0.33"},
      {"1 / 3 = * 3 =", "0.99"},  // the result is read back as shown
      {"6 + =", "12.00"},
      {"6 - =", "0.00"},
      {"6 / =", "1.00"},
      {"6 +", " 6"},
      {"6 -", "6"},
      {"7 - 9 =", "-2.00"},
      {"7 - 9 = +", "-2"},
      {"12.5 +", " 12.5"},
      {"2 + 3 = 1", "5.001"},  // a complete sum leaves the next digit extending the result
      {"2 + = 1", "1"},        // an operator followed by "=" leaves the next digit starting anew
      {"3 + . 5 =", "8.00"},
      {"1.2.3 + =", "2.40"},
      {"5 M+ 8", "8"},
      {"5 M+ 8 MRC", "5.00"},
      {"MRC", "0.00"},
      {"=", ""},
      {"3 + 4 C", ""},
      {"3 + 4 CE 5 =", "8.00"},
      {"0.00005 + =", "0.00"},  // an operand entering the accumulator is rounded to 4 decimals
  };
  for (const Case& k : cases) {
    session::CalculatorValues v;
    v.EuroMode = true;
    Calculator c(v);
    Panel p;
    pressAll(c, p, k.keys);
    EXPECT_EQ(p.display, k.display) << k.keys;
  }
}

TEST(Calculator, ASecondOperatorIsRefusedAndChangesNothing) {
  session::CalculatorValues v;
  Calculator c(v);
  Panel p;
  EXPECT_EQ(pressAll(c, p, "3 + 4 +"), Outcome::Refused);
  EXPECT_EQ(p.display, "4");
  EXPECT_EQ(v.Accumulator, 30000);
  EXPECT_EQ(pressAll(c, p, "1 / 3 *"), Outcome::Refused);  // still "+" pending
  pressAll(c, p, "C 1 / 3 =");
  EXPECT_EQ(p.display, "0.33");
}

// A division by zero or an amount beyond the 64-bit range shows "Erreur", leaves nothing pending
// and keeps the memory; the next number starts afresh.
TEST(Calculator, ErrorsLeaveACleanCalculator) {
  const char* failing[] = {
      "5 / 0 =",
      "5 / CE =",  // an emptied second operand reads 0
      "5 / 0 %",
      "99999999999999999999 +",
      "99999999999999999999 M+",
      "900000000000000 + 900000000000000 =",
      "900000000000000 * 900000000000000 =",
      "900000000000000 - 900000000000000 M- M-",
  };
  for (const char* keys : failing) {
    session::CalculatorValues v;
    v.EuroMode = true;
    v.Memory = 70000;
    Calculator c(v);
    Panel p;
    ASSERT_EQ(pressAll(c, p, keys), Outcome::Error) << keys;
    EXPECT_EQ(p.display, "Erreur") << keys;
    EXPECT_EQ(v.Pending, 0) << keys;
    EXPECT_EQ(v.Accumulator, 0) << keys;
    EXPECT_TRUE(v.NewEntryMark) << keys;
    if (std::string(keys).find("M") == std::string::npos) {
      EXPECT_EQ(v.Memory, 70000) << keys;
    }
    pressAll(c, p, "2 + 2 =");
    EXPECT_EQ(p.display, "4.00") << keys;
  }
}

TEST(Calculator, TheMemoryIndicatorFollowsTheMemoryKeys) {
  session::CalculatorValues v;
  Calculator c(v);
  Panel p;
  pressAll(c, p, "M+");  // an empty display adds 0 and lights the indicator
  EXPECT_TRUE(p.memoryLit);
  EXPECT_EQ(v.Memory, 0);
  pressAll(c, p, "5 M+ 5 M-");
  EXPECT_EQ(v.Memory, 0);
  EXPECT_TRUE(p.memoryLit);
  pressAll(c, p, "MRC MRC");
  EXPECT_TRUE(p.memoryLit);
  pressAll(c, p, "MC");
  EXPECT_FALSE(p.memoryLit);
}

TEST(Calculator, CurrencyChangeConvertsDisplayMemoryAndFirstOperand) {
  session::CalculatorValues v;
  v.EuroMode = true;
  Calculator c(v);
  Panel p;
  pressAll(c, p, "10");
  EXPECT_EQ(c.equivalent(p.display), "65.59570 ");
  pressAll(c, p, "Francs");
  EXPECT_EQ(p.display, "65.60  ");
  EXPECT_EQ(c.equivalent(p.display), "10.00066 ");
  pressAll(c, p, "Francs");  // already in francs: nothing changes
  EXPECT_EQ(p.display, "65.60  ");
  pressAll(c, p, "Euros");
  EXPECT_EQ(p.display, "10.00  ");
  EXPECT_EQ(c.equivalent(""), "0.00000 ");

  session::CalculatorValues w;
  w.EuroMode = true;
  Calculator d(w);
  Panel q;
  pressAll(d, q, "4 M+ Francs MRC");
  EXPECT_EQ(q.display, "26.24");

  // A calculation under way goes on in the new currency.
  session::CalculatorValues x;
  x.EuroMode = true;
  Calculator e(x);
  Panel r;
  pressAll(e, r, "3 + Francs");
  EXPECT_EQ(r.display, "19.68  ");
  EXPECT_EQ(x.Accumulator, 196800);
  pressAll(e, r, "1 =");
  EXPECT_EQ(r.display, "20.68");
}

}  // namespace

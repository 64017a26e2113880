// Chart axes in round steps: the scale chosen for a range of values.
#include <gtest/gtest.h>

#include "forms/controls.h"

namespace {

TEST(ChartScale, RoundStepsHoldingEveryValue) {
  struct Case {
    double lo, hi;
    double min, max, step;
    int decimals;
  } cases[] = {
      {0, 30.1, 0, 40, 10, 0},  // milk a day: 0, 10, 20, 30, 40 (not 7.9, 15.8, 23.6)
      {0, 23.6, 0, 25, 5, 0},
      {0, 30, 0, 30, 5, 0},      // a value on a step ends the axis there
      {0, 650, 0, 800, 200, 0},  // weights in kilograms
      {0, 6.2, 0, 8, 2, 0},      // 0, 2, 4, 6, 8
      {0, 4.35, 0, 5, 1, 0},     // fat and protein rates
      {0, 0.37, 0, 0.4, 0.1, 1},
      {0, 0.042, 0, 0.05, 0.01, 2},
      {-12, 35, -20, 40, 10, 0},  // below zero too
      {0, 0, 0, 1, 0.2, 1},       // nothing but zeros
      {42, 42, 0, 50, 10, 0},     // one value
      {0, 1234567, 0, 1500000, 500000, 0},
  };
  for (const Case& c : cases) {
    const forms::ChartScale s = forms::roundScale(c.lo, c.hi);
    SCOPED_TRACE(testing::Message() << c.lo << " to " << c.hi);
    EXPECT_DOUBLE_EQ(s.step, c.step);
    EXPECT_DOUBLE_EQ(s.min, c.min);
    EXPECT_NEAR(s.max, c.max, c.step * 1e-9);
    EXPECT_EQ(s.decimals, c.decimals);
    EXPECT_LE(s.min, c.lo);
    EXPECT_GE(s.max, c.hi);
    EXPECT_LE(s.steps(), 6);
    EXPECT_GE(s.steps(), 1);
  }
}

}  // namespace

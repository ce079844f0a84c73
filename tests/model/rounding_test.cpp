#include "model/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

TEST(RoundTo, HalvesGoToTheEvenNeighbour) {
  const RoundCase cases[] = {
      {2.5, 0, 2.0},        {3.5, 0, 4.0},        {-2.5, 0, -2.0},      {-3.5, 0, -4.0},
      {0.25, 1, 0.2},       {0.75, 1, 0.8},       {0.125, 2, 0.12},     {0.375, 2, 0.38},
      {1.0625, 4, 1.0625},  {0.03125, 4, 0.0312}, {0.09375, 4, 0.0938}, {123.456, 2, 123.46},
      {123.454, 2, 123.45}, {7.0, 5, 7.0},        {19.99999, 1, 20.0},  {0.0, 2, 0.0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
    EXPECT_DOUBLE_EQ(roundTo(c.value, c.decimals), c.expected);
  }
}

TEST(RoundTo, NegativeZeroBecomesPositive) {
  for (double v : {-0.004, -0.0, -1e-9}) {
    const double r = roundTo(v, 2);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r)) << v;
  }
}

TEST(RoundTo, ExtendedPrecisionQuotient) {
  // 1.005 is stored just below 1.005; its quotient by 0.01 in extended
  // precision stays below the half, so it rounds down, not up.
  EXPECT_DOUBLE_EQ(roundTo(1.005, 2), 1.0);
  EXPECT_DOUBLE_EQ(roundTo(2.675, 2), 2.67);
}

}  // namespace
}  // namespace vx

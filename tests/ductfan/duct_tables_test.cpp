#include "ductfan/duct_tables.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Table719, HoldsEveryCoefficientOfTheRegulation) {
  int coefficients = 0;
  for (const Table719Row& row : table719()) coefficients += row.count;
  EXPECT_EQ(coefficients, 628);
  EXPECT_EQ(table721().size(), 36u);
}

TEST(Table719, InterpolatesBetweenLengthsAndFlows) {
  struct Case {
    double d, L, Q, K;
  };
  const Case cases[] = {
      {0.8, 100, 60, 1.02},    // bracket 100–200 m, 1.0–1.5 m³/s, at its corner
      {0.8, 150, 75, 1.0325},  // u = 0.5, w = 0.5 between 1.02, 1.04, 1.02, 1.05
      {0.8, 30, 60, 1.01},     // shorter than 50 m counts as 50 m
      {0.6, 100, 300, 1.04},   // 5 m³/s
      {0.6, 1200, 150, 5.04},  // above the rows' largest flows: extrapolated from 1.0–1.5
      {0.8, 100, 15, 1.005},   // below 0.5 m³/s: extrapolated downwards from 0.5–1.0
      {0.7, 100, 60, 1.03},    // 0.7 is stored just below 0.7: 3 steps of 0.2, the 0.6 m rows
      {0.9, 100, 60, 1.01},    // 0.9 is stored just above 0.9: the 1.0 m rows
      {1.0, 1900, 60, 2.295},  // between 1600 and 2000 m, u = 0.75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " L " << c.L << " Q " << c.Q);
    EXPECT_NEAR(table719Kuttr(c.d, c.L, c.Q), c.K, 1e-9);
  }
}

TEST(Table719, FailsOutsideTheTable) {
  EXPECT_THROW(table719Kuttr(0.8, 2000, 60), ETableRange) << "too long";
  EXPECT_THROW(table719Kuttr(0.8, 2500, 60), ETableRange);
  EXPECT_THROW(table719Kuttr(0.6, 1600, 30), ETableRange) << "the 2000 m row has one flow";
  EXPECT_THROW(table719Kuttr(0.6, 1999, 30), ETableRange);
  EXPECT_THROW(table719Kuttr(1.2, 100, 60), ETableRange) << "no rows for 1.2 m";
}

TEST(Table721, LooksUpByRangesAndInterpolatesAcrossTheDiameter) {
  struct Case {
    double d, L, Q, K;
  };
  const Case cases[] = {
      {0.8, 300, 200, 1.015},   {0.6, 300, 200, 1.02},
      {1.0, 300, 200, 1.01},    {0.8, 300, 700, 1.035},  // above 600 counts as 600
      {0.8, 300, 150.4, 1.01},                           // 150.4 rounds to 150
      {0.6, 1200, 100, 1.11},                            // a single diameter: unrounded
      {0.8, 2500, 600, 1.4},                             // the last row, at its own diameter
      {0.8, 300, 150.6, 1.015},                          // 150.6 rounds to 151, the next flow range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " L " << c.L << " Q " << c.Q);
    EXPECT_NEAR(table721Kuttr(c.d, c.L, c.Q), c.K, 1e-9);
  }
}

TEST(Table721, FailsInItsGapsAndBeyond) {
  EXPECT_THROW(table721Kuttr(0.8, 500.5, 100), ETableRange);
  EXPECT_THROW(table721Kuttr(0.6, 1200, 500), ETableRange) << "0.6 m over 1000 m ends at 450";
  EXPECT_THROW(table721Kuttr(0.8, 2600, 100), ETableRange);
  EXPECT_THROW(table721Kuttr(0.5, 300, 100), ETableRange);
}

}  // namespace
}  // namespace vx

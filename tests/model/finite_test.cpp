/*
 * Checks that single values and whole Doc records are refused with ENonFiniteValue when infinite
 * or NaN, and that restoreNonFinite copies back from an earlier record only the fields that went
 * non-finite, leaving finite changes in place.
 */
#include "model/finite.h"

#include "model/errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace vx {
namespace {

TEST(Finite, NonFiniteValuesRaise) {
  const double zero = 0.0;
  EXPECT_EQ(ensureFinite(1.5), 1.5);
  EXPECT_THROW(ensureFinite(1.0 / zero), ENonFiniteValue);
  EXPECT_THROW(ensureFinite(zero / zero), ENonFiniteValue);
  // Doubling the largest double overflows to infinity, so an overflowed result counts as
  // non-finite too.
  EXPECT_THROW(ensureFinite(std::numeric_limits<double>::max() * 2), ENonFiniteValue);
}

TEST(Finite, RecordCheckFindsAnyRealField) {
  Doc doc;
  EXPECT_NO_THROW(ensureRecordFinite(doc));
  doc.Tnov = std::numeric_limits<double>::infinity();  // the last field
  EXPECT_THROW(ensureRecordFinite(doc), ENonFiniteValue);
  doc.Tnov = 0;
  doc.data = std::numeric_limits<double>::quiet_NaN();  // a date
  EXPECT_THROW(ensureRecordFinite(doc), ENonFiniteValue);
}

TEST(Finite, RestorePutsBackOnlyTheBadValues) {
  Doc before;
  before.Qzp = 100;
  before.Qp = 120;
  Doc after = before;
  after.Qzp = std::numeric_limits<double>::quiet_NaN();
  after.Qp = 130;
  // Qzp went NaN and is put back to 100 from before, while Qp changed to a finite 130 and keeps
  // it.
  restoreNonFinite(after, before);
  EXPECT_EQ(after.Qzp, 100);
  EXPECT_EQ(after.Qp, 130);
}

}  // namespace
}  // namespace vx

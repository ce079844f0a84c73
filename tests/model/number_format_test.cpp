#include "model/number_format.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

TEST(FormatFixed, PrintsTheExactValueWithTheUsersSeparator) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(formatFixed(0.6, 2, russian), u"0,60"_s);
  EXPECT_EQ(formatFixed(0.6, 2, english), u"0.60"_s);
  EXPECT_EQ(formatFixed(12345.678, 2, russian), u"12345,68"_s) << "no group separators";
  EXPECT_EQ(formatFixed(-3.0, 2, russian), u"-3,00"_s);
  // 2.675 is stored as 2.67499999..., and the C library prints that value.
  EXPECT_EQ(formatFixed(2.675, 2, english), u"2.67"_s);
  EXPECT_EQ(formatFixed(1e20, 2, english), u"100000000000000000000.00"_s);
}

}  // namespace
}  // namespace vx

#include "model/number_format.h"

#include "model/errors.h"
#include "support/locale_guard.h"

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
// What the user types into a number field: either separator, never a group
// separator, and nothing that is no finite number.
TEST(NumberFromUserText, TakesEitherSeparatorAndRefusesGroupsAndGarbage) {
  const struct {
    QLocale locale;
    const char16_t* typed;
    std::optional<double> value;  // none: refused (or empty for "")
    bool refused;
    bool percent = false;  // a field shown with "%"
  } cases[] = {
      {QLocale(QLocale::Russian, QLocale::Russia), u"1,5", 1.5, false},
      {QLocale(QLocale::Russian, QLocale::Russia), u" 1.5 ", 1.5, false},
      {QLocale(QLocale::Russian, QLocale::Russia), u"", std::nullopt, false},
      {QLocale(QLocale::Russian, QLocale::Russia), u"1 500", std::nullopt, true},
      {QLocale::c(), u"1,500", std::nullopt, true},
      {QLocale::c(), u"2.25", 2.25, false},
      {QLocale::c(), u"abc", std::nullopt, true},
      {QLocale::c(), u"nan", std::nullopt, true},
      {QLocale::c(), u"1e999", std::nullopt, true},
      {QLocale(QLocale::Russian, QLocale::Russia), u"12,5 %", 12.5, false, true},
      {QLocale::c(), u"%", std::nullopt, false, true},
      {QLocale::c(), u"12%", std::nullopt, true, false},
      // The refusal quotes what was typed, "%" and all.
      {QLocale::c(), u"x%", std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    test::LocaleGuard guard(c.locale);
    const QString typed = QString::fromUtf16(c.typed);
    try {
      EXPECT_EQ(numberFromUserText(typed, c.percent), c.value) << typed.toStdString();
      EXPECT_FALSE(c.refused) << typed.toStdString() << " was taken";
    } catch (const ETableError& e) {
      EXPECT_TRUE(c.refused) << typed.toStdString() << " was refused";
      EXPECT_EQ(e.message(), u"Значение \"%1\" не является числом."_s.arg(typed));
    }
  }
}

}  // namespace vx

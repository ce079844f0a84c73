/*
 * Checks the preview's zoom and page rules with table-driven cases. It covers how the zoom box
 * text is formed from a ZoomState under a Russian locale, what the zoom-in and zoom-out steps
 * show, how typed zoom text becomes a new ZoomState or an EConversion, and how a typed page number
 * is clamped into the document. Each test builds its own input and calls the free functions
 * directly.
 */
#include "reports/preview_rules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// Named modes show a fixed word whatever the factor. Free shows the factor times 100 with the
// locale's decimal comma and no grouping, so 0.805 gives 80,5% and 12.5 gives 1250%.
TEST(PreviewRules, TheZoomBoxShowsTheModeOrThePercentage) {
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  struct Case {
    ZoomState zoom;
    QString text;
  };
  const Case cases[] = {
      {{ZoomMode::WholePage, 0.4}, u"страница"_s},
      {{ZoomMode::PageWidth, 1.3}, u"по ширине"_s},
      {{ZoomMode::SeveralPages, 0.5}, u"2 страницы"_s},
      {{ZoomMode::Free, 1.5}, u"150%"_s},
      {{ZoomMode::Free, 0.805}, u"80,5%"_s},
      {{ZoomMode::Free, 12.5}, u"1250%"_s},  // no thousands separator
  };
  for (const Case& c : cases) EXPECT_EQ(zoomBoxText(c.zoom, ru), c.text) << c.text.toStdString();
  // The drop-down list has ten entries, and the whole-page word is the first of them.
  EXPECT_EQ(zoomBoxItems().size(), 10);
  EXPECT_EQ(zoomBoxItems().front(), u"страница"_s);
}

// Each step adds or takes 25 percentage points and rounds to a whole percent, halves to even. So
// 0.625 is 62.5, giving 87.5 → 88 and 37.5 → 38, and 0.665 gives 91.5 → 92 and 41.5 → 42.
TEST(PreviewRules, ZoomInAndOutStepByAQuarterRoundingHalvesToEven) {
  struct Case {
    double factor;
    QString in, out;
  };
  const Case cases[] = {
      {1.0, u"125%"_s, u"75%"_s},
      {0.25, u"50%"_s, u"0%"_s},    // the box shows 0 %, the preview stays at 25 %
      {0.625, u"88%"_s, u"38%"_s},  // 87.5 and 37.5: halves to the even number
      {0.665, u"92%"_s, u"42%"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoomInText(c.factor), c.in) << c.factor;
    EXPECT_EQ(zoomOutText(c.factor), c.out) << c.factor;
  }
}

// Typed text is read with the locale, and percent signs may stand anywhere. A number becomes a
// Free factor, and one below the least, as 12,5 or 0, is raised to 0.25 while the box keeps what
// was typed. The mode words keep the previous factor, 1.2.
TEST(PreviewRules, ATypedZoomIsApplied) {
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  const ZoomState before{ZoomMode::PageWidth, 1.2};
  struct Case {
    QString typed;
    ZoomMode mode;
    double factor;
    QString shown;
  };
  const Case cases[] = {
      {u"80"_s, ZoomMode::Free, 0.8, u"80%"_s},
      {u"150%"_s, ZoomMode::Free, 1.5, u"150%"_s},
      {u"12,5%"_s, ZoomMode::Free, 0.25, u"12,5%"_s},  // raised to the least
      {u"0%"_s, ZoomMode::Free, 0.25, u"0%"_s},
      {u"%%110"_s, ZoomMode::Free, 1.1, u"%%110"_s},
      {u"страница"_s, ZoomMode::WholePage, 1.2, u"страница"_s},
      {u"2 страницы"_s, ZoomMode::SeveralPages, 1.2, u"2 страницы"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QString shown;
    const ZoomState after = applyZoomText(c.typed, before, &shown, ru);
    EXPECT_EQ(after.mode, c.mode);
    EXPECT_DOUBLE_EQ(after.factor, c.factor);
    EXPECT_EQ(shown, c.shown);
  }
  for (const QString& bad : {u"abc"_s, u"%"_s, u""_s}) {
    SCOPED_TRACE(bad.toStdString());
    QString shown;
    EXPECT_THROW(applyZoomText(bad, before, &shown, ru), EConversion);
  }
}

TEST(PreviewRules, APageNumberStaysWithinTheDocument) {
  struct Case {
    QString typed;
    int page;
  };
  // With 7 pages, 99 clamps to 7, and 0 or -4 clamp to 1.
  const Case cases[] = {{u"3"_s, 3}, {u"99"_s, 7}, {u"0"_s, 1}, {u"-4"_s, 1}};
  for (const Case& c : cases) EXPECT_EQ(pageFromText(c.typed, 7), c.page) << c.page;
  // An empty string is not clamped but throws, and the message quotes the empty text.
  try {
    pageFromText(QString(), 7);
    ADD_FAILURE() << "an empty page number is not a number";
  } catch (const EConversion& e) {
    EXPECT_EQ(e.message(), u"Значение \"\" не является числом."_s);
  }
}

}  // namespace
}  // namespace vx::reports

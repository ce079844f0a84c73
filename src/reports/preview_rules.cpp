/*
 * Converts between the preview's zoom and page controls and their values: the zoom box's preset
 * names and percentages, a step of 25 percentage points up or down, and a typed page number. Text
 * that is not a number raises EConversion.
 */
#include "reports/preview_rules.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

const QString kWholePage = u"страница"_s;
const QString kPageWidth = u"по ширине"_s;
const QString kTwoPages = u"2 страницы"_s;

// Factor 0.125 stepped up gives 12.5 + 25 = 37.5, shown as 38%.
QString percentText(double factor, int step) {
  // Halves to even, as the box always rounded.
  const double percent = std::nearbyint(factor * 100 + step);
  return QString::number(static_cast<qint64>(percent)) + u'%';
}

// A number as the user types it: with the locale's separator or with ".".
std::optional<double> parseNumber(const QString& text, const QLocale& locale) {
  // Tries the locale first and the C locale second, so "1.5" is read even where the comma is the
  // decimal sign. Values that are not finite are refused.
  bool ok = false;
  const double v = locale.toDouble(text.trimmed(), &ok);
  if (ok && std::isfinite(v)) return v;
  const double c = QLocale::c().toDouble(text.trimmed(), &ok);
  if (ok && std::isfinite(c)) return c;
  return std::nullopt;
}

[[noreturn]] void notANumber(const QString& text) {
  throw EConversion(u"Значение \""_s + text + u"\" не является числом."_s);
}

}  // namespace

QStringList zoomBoxItems() {
  return {kWholePage, kPageWidth, kTwoPages, u"10%"_s,  u"25%"_s,
          u"50%"_s,   u"75%"_s,   u"100%"_s, u"150%"_s, u"200%"_s};
}

QString zoomBoxText(const ZoomState& zoom, const QLocale& locale) {
  switch (zoom.mode) {
    case ZoomMode::WholePage:
      return kWholePage;
    case ZoomMode::PageWidth:
      return kPageWidth;
    case ZoomMode::SeveralPages:
      return kTwoPages;
    case ZoomMode::Free:
      break;
  }
  // Shows up to 15 significant digits with the locale's decimal sign and no group separator, so
  // factor 15 shows as 1500%.
  QString number = locale.toString(zoom.factor * 100, 'g', 15);
  number.remove(locale.groupSeparator());
  return number + u'%';
}

QString zoomInText(double factor) {
  return percentText(factor, 25);
}

QString zoomOutText(double factor) {
  return percentText(factor, -25);
}

ZoomState applyZoomText(const QString& text, const ZoomState& current, QString* shownText,
                        const QLocale& locale) {
  // shownText gets the typed text, with '%' added to a bare number, even when parsing then throws.
  // Presets keep the current factor.
  if (shownText) *shownText = text;
  if (text == kWholePage) return {ZoomMode::WholePage, current.factor};
  if (text == kPageWidth) return {ZoomMode::PageWidth, current.factor};
  if (text == kTwoPages) return {ZoomMode::SeveralPages, current.factor};
  if (!text.contains(u'%') && shownText) *shownText = text + u'%';
  QString number = text;
  number.remove(u'%');
  const std::optional<double> percent = parseNumber(number, locale);
  if (!percent) notANumber(number);
  // Every '%' has been stripped; "150" gives 1.5, and the factor is never below kMinZoom.
  return {ZoomMode::Free, std::max(kMinZoom, *percent / 100)};
}

int pageFromText(const QString& text, int pageCount) {
  bool ok = false;
  // A 64-bit parse lets a long number clamp instead of failing. The page is held between 1 and the
  // page count, and a count of 0 still gives 1.
  const qint64 page = text.trimmed().toLongLong(&ok);
  if (!ok) notANumber(text);
  return static_cast<int>(std::clamp<qint64>(page, 1, std::max(1, pageCount)));
}

}  // namespace vx::reports

#include "model/number_format.h"

#include <cmath>
#include <cstdio>

namespace vx {

QString formatFixed(double value, int decimals, const QLocale& locale) {
  // The original number formatting printed the non-finite values this way.
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  QString text = QString::fromLatin1(buffer);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

}  // namespace vx

#include "model/number_format.h"

#include <cstdio>

namespace vx {

QString formatFixed(double value, int decimals, const QLocale& locale) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  QString text = QString::fromLatin1(buffer);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

}  // namespace vx

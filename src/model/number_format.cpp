#include "model/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vx {

QString formatFixed(double value, int decimals, const QLocale& locale) {
  // The original number formatting printed the non-finite values this way.
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // to_chars, unlike printf, ignores the C library's locale; the largest
  // double has 309 integer digits.
  std::string buffer(330 + static_cast<size_t>(std::max(decimals, 0)), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, std::max(decimals, 0));
  QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

}  // namespace vx

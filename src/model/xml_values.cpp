#include "model/xml_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vx {

QString formatXmlReal(double value) {
  // A value that is not a number has no text a reader accepts; the
  // calculation never stores one, and a file must stay readable.
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  // to_chars, unlike printf, ignores the C library's locale.
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  const QString text = QString::fromLatin1(buffer, written.ptr - buffer).toUpper();
  const qsizetype e = text.indexOf(u'E');
  QString mantissa = e < 0 ? text : text.left(e);
  QString exponent = e < 0 ? QString() : text.mid(e + 1);
  if (mantissa.contains(u'.')) {
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
  }
  if (exponent.isEmpty()) return mantissa;
  const bool negative = exponent.startsWith(u'-');
  if (exponent.startsWith(u'-') || exponent.startsWith(u'+')) exponent.remove(0, 1);
  while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
  return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

std::optional<double> parseXmlReal(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0.0;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);  // C locale: "." and "E"
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<qint32> parseXmlInt(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  bool ok = false;
  const int value = trimmed.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace vx

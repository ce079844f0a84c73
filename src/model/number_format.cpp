/*
 * Formats doubles for messages, files and views, and reads numbers the user typed. Both formatters
 * print with std::to_chars, so the C library's locale never changes the digits. A locale's decimal
 * separator then replaces the "." in a separate step, and the locale overload of formatShortest
 * only adds that step to the plain form. numberFromUserText tries the user's locale first and
 * falls back to the C locale, with group separators refused in both.
 */
#include "model/number_format.h"

#include "model/errors.h"
#include "model/project_texts.h"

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
  // Only the point changes, so 1234.5 in a locale with "," as its separator prints as "1234,5",
  // without grouping.
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

QString formatShortest(double value) {
  // A value that is not a number has no text a reader accepts.
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  // to_chars, unlike printf, ignores the C library's locale.
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  const QString text = QString::fromLatin1(buffer, written.ptr - buffer).toUpper();
  const qsizetype e = text.indexOf(u'E');
  QString mantissa = e < 0 ? text : text.left(e);
  QString exponent = e < 0 ? QString() : text.mid(e + 1);
  // Zeros are stripped only after a point, so that "100" keeps its own zeros.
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

QString formatShortest(double value, const QLocale& locale) {
  QString text = formatShortest(value);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

std::optional<double> numberFromUserText(const QString& typed, bool percent) {
  QString text = typed.trimmed();
  if (percent && text.endsWith(u'%')) {
    text.chop(1);
    text = text.trimmed();
  }
  if (text.isEmpty()) return std::nullopt;
  QLocale user;
  user.setNumberOptions(QLocale::RejectGroupSeparator);
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double value = user.toDouble(text, &ok);
  // "1.5" typed under a locale with "," fails the first parse and is read by the C locale. "1,500"
  // fails both, because both refuse group separators.
  if (!ok) value = plain.toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) throw ETableError(texts::kNotANumber.toString().arg(typed));
  return value;
}

}  // namespace vx

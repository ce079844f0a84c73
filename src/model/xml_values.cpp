/*
 * Reads and writes numbers in the project file's locale-independent text form. Parsing trims white
 * space, treats an empty text as 0 and rejects anything that is not a number.
 */
#include "model/xml_values.h"

#include "model/number_format.h"

#include <cmath>
#include <limits>

namespace vx {

QString formatXmlReal(double value) {
  return formatShortest(value);
}

std::optional<double> parseXmlReal(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0.0;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);  // C locale: "." and "E"
  // Infinities and NaN are refused, so a parsed real is always finite.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<qint32> parseXmlInt(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  bool ok = false;
  // toInt fails on text beyond int's range, so an overflowing number gives none.
  const int value = trimmed.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace vx

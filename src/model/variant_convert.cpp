/*
 * Converts stored QVariant values to the record's integer, real and text types. An invalid or null
 * value becomes zero or the empty text, and a value that does not convert raises ETableError, with
 * the value's text passed into the user's message.
 */
#include "model/variant_convert.h"

#include "model/errors.h"
#include "model/project_texts.h"

#include <cmath>
#include <limits>

namespace vx {
namespace {

[[noreturn]] void refuse(const QVariant& value, QStringView text) {
  throw ETableError(text.toString().arg(value.toString()));
}

}  // namespace

double variantToDouble(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0.0;
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok) refuse(value, texts::kNotANumber);
  return d;
}

qint32 variantToInt(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  const int type = value.typeId();
  // A real is rounded in the current rounding mode, which is to nearest with halves to even by
  // default: 2.5 gives 2 and 3.5 gives 4. NaN fails both comparisons and is refused, as is
  // anything outside qint32.
  if (type == QMetaType::Double || type == QMetaType::Float) {
    const double rounded = std::nearbyint(value.toDouble());
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
      refuse(value, texts::kNotAnInteger);
    return static_cast<qint32>(rounded);
  }
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
    refuse(value, texts::kNotAnInteger);
  return static_cast<qint32>(n);
}

QString variantToString(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  return value.toString();
}

}  // namespace vx

#include "model/variant_convert.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vx {
namespace {

[[noreturn]] void refuse(const QVariant& value, const char* target) {
  throw std::invalid_argument(std::string("value '") + value.toString().toStdString() +
                              "' does not convert to " + target);
}

}  // namespace

double variantToDouble(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0.0;
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok) refuse(value, "a number");
  return d;
}

qint32 variantToInt(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  const int type = value.typeId();
  if (type == QMetaType::Double || type == QMetaType::Float) {
    const double rounded = std::nearbyint(value.toDouble());
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
      refuse(value, "a 32-bit integer");
    return static_cast<qint32>(rounded);
  }
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
    refuse(value, "a 32-bit integer");
  return static_cast<qint32>(n);
}

QString variantToString(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  return value.toString();
}

}  // namespace vx

/*
 * Checks computed doubles and a record's real-valued fields for infinities and NaNs, either
 * raising ENonFiniteValue or putting the earlier values back.
 */
#include "model/finite.h"

#include "model/errors.h"

#include <cmath>

namespace vx {
namespace {

bool isReal(Field field) {
  const FieldType type = fieldInfo(field).type;
  return type == FieldType::Double || type == FieldType::Date;
}

}  // namespace

double ensureFinite(double value) {
  if (!std::isfinite(value)) throw ENonFiniteValue(QStringLiteral("non-finite intermediate value"));
  return value;
}

void ensureRecordFinite(const Doc& doc) {
  for (Field field : allFields()) {
    if (isReal(field) && !std::isfinite(doc.value(field).toDouble()))
      throw ENonFiniteValue(fieldName(field).toString() + QStringLiteral(" is not finite"));
  }
}

void restoreNonFinite(Doc& doc, const Doc& before) {
  for (Field field : allFields()) {
    if (isReal(field) && !std::isfinite(doc.value(field).toDouble()))
      doc.setValue(field, before.value(field));
  }
}

}  // namespace vx

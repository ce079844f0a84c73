#pragma once

#include <QString>
#include <QVariant>

namespace vx {

// Conversions of a stored value to the types of the record and the table.
// Null converts to 0 or the empty text. A real number converts to an integer
// by rounding half to even, as the original number conversions did.
// A value that does not convert raises ETableError with the user's text.
qint32 variantToInt(const QVariant& value);
double variantToDouble(const QVariant& value);
QString variantToString(const QVariant& value);

// The same conversions, into a variable of the type.
inline void assignFromVariant(const QVariant& value, QString& out) {
  out = variantToString(value);
}
inline void assignFromVariant(const QVariant& value, qint32& out) {
  out = variantToInt(value);
}
inline void assignFromVariant(const QVariant& value, double& out) {
  out = variantToDouble(value);
}

}  // namespace vx

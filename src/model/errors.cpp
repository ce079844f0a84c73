/*
 * Constructors of the error types and the helper that names a field's grid row.
 */
#include "model/errors.h"

namespace vx {

// utf8_ is built from message_, which works because message_ is declared first in Error.
Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

ECalcException::ECalcException(QString message, QString row)
    : Error(std::move(message)), row_(std::move(row)) {}

ECalcException::ECalcException(QString message, QString detail, QString row)
    : Error(std::move(message)), row_(std::move(row)), detail_(std::move(detail)) {}

// Example: "Qzp" gives "vgParamsQzp".
QString gridRow(QStringView fieldName) {
  return u"vgParams" + fieldName.toString();
}

}  // namespace vx

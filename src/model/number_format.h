#pragma once

#include <QLocale>
#include <QString>

namespace vx {

// A number as messages show it: fixed notation with the given decimals, as
// the C library prints the double's exact value, with the locale's decimal
// separator and no group separators. Infinity prints as "INF".
QString formatFixed(double value, int decimals, const QLocale& locale = QLocale());

}  // namespace vx

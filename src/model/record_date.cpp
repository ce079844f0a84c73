/*
 * Converts between a record's day count and a QDate, flooring fractions and giving an invalid date
 * for non-finite or out-of-bound counts.
 */
#include "model/record_date.h"

#include <cmath>

namespace vx {
namespace {

const QDate kEpoch(1899, 12, 30);

}  // namespace

QDate dateFromDayCount(double days) {
  if (!std::isfinite(days) || std::abs(days) > 3e6) return {};
  return kEpoch.addDays(static_cast<qint64>(std::floor(days)));
}

double dayCountFromDate(const QDate& date) {
  return date.isValid() ? static_cast<double>(kEpoch.daysTo(date)) : 0.0;
}

}  // namespace vx

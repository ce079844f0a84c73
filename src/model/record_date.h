#pragma once

#include <QDate>

// The record keeps dates as a day count since 30 December 1899 (a whole
// part; a fraction would be the time of day).
namespace vx {

QDate dateFromDayCount(double days);
// An invalid date gives 0, the empty date of the record.
double dayCountFromDate(const QDate& date);

}  // namespace vx

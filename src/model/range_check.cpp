/*
 * Checks a value against an interval whose ends may each be open or closed. On failure,
 * checkInRange records an error in an ErrorSink and requireInRange throws ECalcException. Both
 * carry the grid row's caption and the bounds with two decimals, bracketed by whether each end is
 * included.
 */
#include "model/range_check.h"

#include "model/errors.h"
#include "model/grid_rows.h"
#include "model/number_format.h"

#include <stdexcept>

namespace vx {
namespace {

constexpr QStringView kWrongValuePrefix = u"Неверное значение параметра \"";
constexpr QStringView kWrongValueMiddle = u"\". Значения должны лежать в пределах ";

// The two operations differ only in the separator between the bounds.
QString rangeMessage(const GridRow& row, bool includeLeft, bool includeRight, double left,
                     double right, QStringView separator) {
  return kWrongValuePrefix.toString() + row.caption + kWrongValueMiddle +
         (includeLeft ? u'[' : u'(') + formatFixed(left, 2) + separator + formatFixed(right, 2) +
         (includeRight ? u']' : u')');
}

}  // namespace

// For example, 5 passes (0, 5] but fails (0, 5), and 0 fails both.
bool inInterval(bool includeLeft, bool includeRight, double value, double left, double right) {
  const bool aboveLeft = includeLeft ? value >= left : value > left;
  const bool belowRight = includeRight ? value <= right : value < right;
  return aboveLeft && belowRight;
}

void checkInRange(ErrorSink& sink, bool includeLeft, bool includeRight, QStringView row,
                  double value, double left, double right) {
  if (inInterval(includeLeft, includeRight, value, left, right)) return;
  // The grid row is looked up only when the value is out of range.
  const GridRow& gridRow = requireGridRow(row);
  sink.addError(rangeMessage(gridRow, includeLeft, includeRight, left, right, u", "),
                gridRowName(gridRow));
}

void requireInRange(bool includeLeft, bool includeRight, QStringView row, double value, double left,
                    double right) {
  if (inInterval(includeLeft, includeRight, value, left, right)) return;
  const GridRow& gridRow = requireGridRow(row);
  // Unlike checkInRange, this stops the calculation by throwing instead of collecting the error.
  throw ECalcException(rangeMessage(gridRow, includeLeft, includeRight, left, right, u"; "),
                       gridRowName(gridRow));
}

}  // namespace vx

#pragma once

#include <QString>
#include <QStringView>

namespace vx {

// Where a computation records an error that does not stop it: the protocol of
// a calculation run, linked to the grid row ("vgParams" + field name).
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  virtual void addError(const QString& text, const QString& row) = 0;
};

// The calculation's general largest admissible value.
inline constexpr double kMaxValue = 10000000;

// value ≥ left (or > left), and value ≤ right (or < right).
bool inInterval(bool includeLeft, bool includeRight, double value, double left, double right);

// Records a violation of the interval and goes on. `row` is the field (or grid
// row) name whose caption the message quotes; a field without a grid row
// raises std::runtime_error.
void checkInRange(ErrorSink& sink, bool includeLeft, bool includeRight, QStringView row,
                  double value, double left, double right);

// Raises ECalcException for a violation of the interval.
void requireInRange(bool includeLeft, bool includeRight, QStringView row, double value, double left,
                    double right);

}  // namespace vx

#pragma once

#include "calc/calc_context.h"

#include <QStringView>

#include <optional>
#include <span>

namespace vx {

// The calculation's general largest admissible value.
inline constexpr double kMaxValue = 10000000;

// A rule of the parameter check: a field that must be filled in (no
// bounds), or whose value must lie in an interval (no upper bound: up to
// plus infinity).
struct CheckRule {
  QStringView field;
  std::optional<double> left;
  std::optional<double> right;
  bool includeLeft;
  bool includeRight;
};

std::span<const CheckRule> checkRules();

// Records a violation in the protocol and goes on. `row` is the field (or
// grid row) name whose caption the message quotes; a field without a grid
// row raises std::runtime_error.
void checkInRange(CalcContext& ctx, bool includeLeft, bool includeRight, QStringView row,
                  double value, double left, double right);

// Raises ECalcException for a violation.
void requireInRange(bool includeLeft, bool includeRight, QStringView row, double value, double left,
                    double right);

}  // namespace vx

#pragma once

#include "calc/calc_context.h"
#include "model/range_check.h"

#include <QStringView>

#include <optional>
#include <span>

namespace vx {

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

}  // namespace vx

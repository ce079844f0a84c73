#pragma once

namespace vx {

// Rounds to n decimals: the value divided by 10^-n, rounded to the nearest
// integer with halves going to the even one, multiplied back by 10^-n; both
// steps in extended precision. A result of -0 becomes +0.
double roundTo(double value, int decimals);

}  // namespace vx

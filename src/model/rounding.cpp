#include "model/rounding.h"

#include <cfenv>
#include <cmath>

namespace vx {

double roundTo(double value, int decimals) {
  long double power = 1.0L;
  for (int i = 0; i < (decimals < 0 ? -decimals : decimals); ++i) power *= 10.0L;
  const long double factor = decimals >= 0 ? 1.0L / power : power;  // 10^-n
  const long double quotient = static_cast<long double>(value) / factor;
  // nearbyintl rounds in the current mode, which is to nearest, ties to even.
  const long double result = std::nearbyintl(quotient) * factor;
  const double rounded = static_cast<double>(result);
  return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace vx

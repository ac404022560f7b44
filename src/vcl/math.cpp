// Rounding to the nearest, ties to even.
#include "math.h"

#include <cmath>

namespace vcl {

// The default floating-point rounding mode rounds ties to even.
std::int64_t Round(long double value) {
  return std::llrint(value);
}

double RoundTo(double value, int digit) {
  const long double factor = std::pow(10.0L, static_cast<long double>(digit));
  // In floating point, not through an integer: a value beyond the 64-bit range stays itself.
  return static_cast<double>(std::nearbyint(value / factor) * factor);
}

}  // namespace vcl

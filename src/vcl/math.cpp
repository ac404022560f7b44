// Rounding to the nearest, ties to even.
#include "math.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace vcl {

// The default floating-point rounding mode rounds ties to even.
std::int64_t Round(long double value) {
  return std::llrint(value);
}

namespace {

// 10^digit as std::pow gives it, looked up for the digits in use: the display rounds several
// numbers a tick while a motor steps.
long double power_of_ten(int digit) {
  constexpr int kReach = 20;
  static const std::array<long double, 2 * kReach + 1> powers = [] {
    std::array<long double, 2 * kReach + 1> table{};
    for (int d = -kReach; d <= kReach; ++d) {
      table[static_cast<std::size_t>(d + kReach)] = std::pow(10.0L, static_cast<long double>(d));
    }
    return table;
  }();
  if (digit < -kReach || digit > kReach) return std::pow(10.0L, static_cast<long double>(digit));
  return powers[static_cast<std::size_t>(digit + kReach)];
}

}  // namespace

double RoundTo(double value, int digit) {
  const long double factor = power_of_ten(digit);
  // In floating point, not through an integer: a value beyond the 64-bit range stays itself.
  return static_cast<double>(std::nearbyint(value / factor) * factor);
}

}  // namespace vcl

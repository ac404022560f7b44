// Rounding as the program expects it: to the nearest, ties to even.
#pragma once

#include <cstdint>

namespace vcl {

// Nearest integer, ties to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
std::int64_t Round(long double value);

// Round(value / 10^digit) * 10^digit: RoundTo(1.2857, -3) = 1.286, RoundTo(v, -1) to tenths.
double RoundTo(double value, int digit);

}  // namespace vcl

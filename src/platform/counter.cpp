#include "counter.h"

#include <chrono>

namespace platform {

std::int64_t SteadyCounter::read() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t VirtualCounter::stamp_ns() {
  // ticks * 1e9 / frequency without overflow for any run a test makes
  return static_cast<std::int64_t>(static_cast<long double>(now_) * 1e9L /
                                   static_cast<long double>(frequency_));
}

}  // namespace platform

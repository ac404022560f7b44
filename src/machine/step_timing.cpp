// The step delay and the motors-off sequence.
#include <algorithm>
#include <cmath>

#include "app/Unit1.h"
#include "platform/platform.h"
#include "vcl/math.h"

// Busy-waits on the performance counter until one period has passed since the previous delay
// of any axis and caller ended, dispatching messages while it waits, at least once. The caller's
// time between two delays lies inside the period; a delay that comes later than that returns
// after one dispatch, and the lost time is not made up.
void TForm1::tormoz(int axis, double speed) {
  platform::Platform& os = platform::current();
  const std::int64_t freq = os.performance_frequency();
  // ticks of one step period; no period exists for 0 steps per mm or speed 0: no wait then
  const long double period_real =
      static_cast<long double>(freq) * 1.8L /
      (std::fabs(static_cast<long double>(state.axes.steps_per_mm[axis])) *
       static_cast<long double>(speed));
  constexpr long double kLongestPeriod = 1e18L;  // ticks; keeps the sum below with last_tick
  const std::int64_t period =
      std::isfinite(period_real)
          ? vcl::Round(std::clamp(period_real, -kLongestPeriod, kLongestPeriod))
          : 0;
  // A dispatch can overrun the deadline by its own length: in the last 20 us the wait polls the
  // counter alone, so the step leaves at its deadline. Messages are still dispatched at least
  // once per step.
  const std::int64_t bare_wait = freq / 50'000;
  std::int64_t now = 0;
  std::int64_t deadline = 0;
  do {
    vcl::Application->ProcessMessages();
    // A move run by a dispatched handler has stepped meanwhile: the period counts from its step.
    deadline = state.stepping.last_tick + period;
    now = os.performance_counter();
    while (now < deadline && deadline - now < bare_wait) now = os.performance_counter();
  } while (now < deadline);
  // The end of this wait, not its entry: measured from the entry, every second delay would find
  // its period already over, and the steps would come in pairs at twice the rate.
  state.stepping.last_tick = now;
}

void TForm1::motors_off() {
  tormoz(kAxisX, 0.6);
  FPort->WritePort(current_lpt(), RegData, 0x00);
  FPort->WritePort(current_lpt(), RegData, 0x70);  // latches pattern 0 into all three drivers
  FPort->WritePort(current_lpt(), RegData, 0x00);
}

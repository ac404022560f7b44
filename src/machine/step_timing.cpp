// The step delay and the motors-off sequence.
#include <algorithm>
#include <cmath>

#include "app/Unit1.h"
#include "platform/platform.h"
#include "vcl/math.h"

namespace {

// Nanoseconds of `ticks` of a counter of `frequency` ticks per second, within a day either way.
std::int64_t ticks_to_ns(std::int64_t ticks, std::int64_t frequency) {
  constexpr long double kDayNs = 86'400e9L;
  const long double ns =
      static_cast<long double>(ticks) * 1e9L / static_cast<long double>(frequency);
  return static_cast<std::int64_t>(std::clamp(ns, -kDayNs, kDayNs));
}

}  // namespace

std::int64_t TForm1::step_period_ticks(int axis, double speed) const {
  const std::int64_t freq = platform::current().performance_frequency();
  const long double period_real =
      static_cast<long double>(freq) * 1.8L /
      (std::fabs(static_cast<long double>(state.axes.steps_per_mm[axis])) *
       static_cast<long double>(speed));
  constexpr long double kLongestPeriod = 1e18L;  // ticks; keeps the sum below with last_tick
  return std::isfinite(period_real)
             ? vcl::Round(std::clamp(period_real, -kLongestPeriod, kLongestPeriod))
             : 0;
}

// Busy-waits on the performance counter until one period has passed since the previous delay
// of any axis and caller ended, dispatching messages while it waits, at least once. The caller's
// time between two delays lies inside the period; a delay that comes later than that returns
// after one dispatch, and the lost time is not made up.
void TForm1::tormoz(int axis, double speed) {
  StepDelay delay = dispatch_step_delay(axis, speed);
  finish_step_delay(delay);
}

TForm1::StepDelay TForm1::dispatch_step_delay(int axis, double speed) {
  platform::Platform& os = platform::current();
  const std::int64_t freq = os.performance_frequency();
  StepDelay delay;
  delay.period = step_period_ticks(axis, speed);
  delay.now = os.performance_counter();
  delay.deadline = state.stepping.last_tick + delay.period;
  // Each dispatch is told the slack before the deadline and runs only the work that fits in
  // it; a further dispatch comes only while the dispatch itself fits, so that the step leaves
  // at its deadline.
  do {
    vcl::Application->ProcessMessagesWithin(ticks_to_ns(delay.deadline - delay.now, freq));
    // A move run by a dispatched handler has stepped meanwhile: the period counts from its step.
    const std::int64_t moved = state.stepping.last_tick + delay.period;
    if (moved == delay.deadline && delay.now >= delay.deadline) break;  // came late: it stands
    delay.deadline = moved;
    delay.now = os.performance_counter();
  } while (delay.now < delay.deadline &&
           vcl::Application->DispatchFits(ticks_to_ns(delay.deadline - delay.now, freq)));
  return delay;
}

void TForm1::finish_step_delay(StepDelay& delay) {
  platform::Platform& os = platform::current();
  while (delay.now < delay.deadline) delay.now = os.performance_counter();
  // The end of this wait, not its entry: measured from the entry, every second delay would find
  // its period already over, and the steps would come in pairs at twice the rate.
  state.stepping.last_tick = delay.now;
  // The work that waited runs right after the step's writes, in the next dispatch.
  vcl::Application->SetNextDeadline(
      ticks_to_ns(std::max<std::int64_t>(delay.period, 0), os.performance_frequency()));
}

void TForm1::motors_off() {
  tormoz(kAxisX, 0.6);
  const std::uint8_t port = current_lpt();
  FPort->WritePort(port, RegData, 0x00);
  FPort->WritePort(port, RegData, 0x70);  // latches pattern 0 into all three drivers
  FPort->WritePort(port, RegData, 0x00);
}

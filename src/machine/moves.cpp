// Coordinated moves: straight moves in X and Y or in X, Y and Z, and the Z move with the
// automatic spindle. Every step is one lpt_out call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "app/Unit1.h"
#include "vcl/math.h"

namespace {

// Signed steps of an axis from `current` to `target` (mm), to the nearest, ties to even. The
// product is a double: a decimal target half a step away rounds as its decimal value does.
std::int32_t step_count(double target, double current, double steps_per_mm) {
  const double steps = (target - current) * steps_per_mm;
  return static_cast<std::int32_t>(vcl::Round(steps));
}

// The proportional stepping loop over axes 1..counts.size(): the axis with the largest count
// steps at every iteration, each other one whenever its rounded share of the iterations grows;
// within an iteration the axes step in axis order. False when stop_flag ended the move; a move
// that finds the flag set makes no step and counts as done.
bool step_straight(TForm1& form, std::span<const std::int32_t> counts, double speed) {
  if (form.state.flags.stop_flag != 0) return true;
  std::int64_t longest = 0;  // |B|, the dominant count
  for (std::int32_t n : counts) longest = std::max<std::int64_t>(longest, std::llabs(n));
  if (longest == 0) return true;

  constexpr std::size_t kMostAxes = 3;
  std::array<double, kMostAxes> ratio{};       // |n / B|, exactly 1 for the dominant axis
  std::array<std::int64_t, kMostAxes> done{};  // rounded progress of the previous iteration
  for (std::size_t k = 0; k < counts.size(); ++k) {
    ratio[k] = std::fabs(static_cast<double>(counts[k]) / static_cast<double>(longest));
  }
  for (std::int64_t i = 1; i <= longest; ++i) {
    for (std::size_t k = 0; k < counts.size(); ++k) {
      const double share = static_cast<double>(i) * ratio[k];
      const std::int64_t target = vcl::Round(share);
      const std::int64_t increment = target - done[k];
      done[k] = target;
      if (increment != 0) {
        const auto sign = counts[k] > 0 ? 1 : -1;
        form.lpt_out(static_cast<int>(k) + 1, static_cast<std::int32_t>(sign * increment), speed);
      }
    }
    if (form.state.flags.stop_flag != 0) return false;
  }
  return true;
}

// The spindle bits for a tool at the current height: on while it stands below the idle height,
// both taken to a tenth of a millimetre. On is D7 in latched phase mode, and in Step/Dir mode
// the spindle's data bit (none when the spindle is on the control register).
void set_spindle_by_height(TForm1& form) {
  MachineState& state = form.state;
  const bool below_idle = vcl::RoundTo(state.job.z_idle, -1) > vcl::RoundTo(state.axes.cur_z, -1);
  std::int32_t on = kSpindleBitD7;
  if (form.CheckBox20->Checked())
    on = state.drive.spindle_pin_mask > 0 ? state.drive.spindle_pin_mask : 0;
  state.drive.spindle_bits = below_idle ? on : 0;
}

}  // namespace

void TForm1::move_to_xy(double x, double y, double speed) {
  const std::array<std::int32_t, 2> counts = {
      step_count(x, state.axes.cur_x, state.axes.steps_per_mm[kAxisX]),
      step_count(y, state.axes.cur_y, state.axes.steps_per_mm[kAxisY])};
  if (!step_straight(*this, counts, speed)) return;
  if (CheckBox16->Checked()) motors_off();
}

void TForm1::move_to_xyz(double x, double y, double z, double speed) {
  const std::array<std::int32_t, 3> counts = {
      step_count(x, state.axes.cur_x, state.axes.steps_per_mm[kAxisX]),
      step_count(y, state.axes.cur_y, state.axes.steps_per_mm[kAxisY]),
      step_count(z, state.axes.cur_z, state.axes.steps_per_mm[kAxisZ])};
  if (!step_straight(*this, counts, speed)) return;
  if (CheckBox16->Checked()) motors_off();
}

void TForm1::down_up(double z, double speed) {
  // The spindle runs through the move as it was where the move starts.
  if (CheckBox11->Checked()) set_spindle_by_height(*this);
  if (CheckBox16->Checked()) motors_off();
  const std::int32_t n = step_count(z, state.axes.cur_z, state.axes.steps_per_mm[kAxisZ]);
  if (n != 0) lpt_out(kAxisZ, n, speed);
  if (CheckBox11->Checked()) set_spindle_by_height(*this);
}

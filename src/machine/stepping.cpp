// Single-axis stepping: lpt_out, and the parts of one motor step that the keyboard jog shares.
//
// Data-register bytes are sums of their parts in eight bits (a carry out of D7 is dropped), not
// bitwise ors. Every byte is its own request, to the port chosen when the step was prepared: no
// message is dispatched between the preparation and the writes.
#include <cmath>
#include <cstdlib>

#include "app/Unit1.h"
#include "machine/switch_inputs.h"
#include "vcl/math.h"

namespace {

std::uint8_t data_byte(std::int32_t sum) {
  return static_cast<std::uint8_t>(sum);
}

std::string axis_name(int axis) {
  return axis == kAxisX ? "X" : axis == kAxisY ? "Y" : "Z";
}

}  // namespace

std::int32_t TForm1::advanced_phase(std::int32_t index, std::int32_t delta) {
  index += delta;
  if (index > 8) index = 1;
  if (index < 1) index = CheckBox12->Checked() ? 7 : 8;
  return index;
}

void TForm1::prepare_switch(PreparedStep& step, int axis, double motion) {
  step.port = current_lpt();
  step.test_switch = CheckBox18->Checked() && motion != 0;
  step.switch_ahead = motion < 0 ? kHomeSwitches[axis] : kMaxSwitch;
}

void TForm1::prepare_phase_step(PreparedStep& step, int axis, std::int32_t index) {
  const std::int32_t pattern = phase_table[index];
  const std::int32_t strobe = axis_strobe_bits[axis];
  const std::int32_t spindle = state.drive.spindle_bits;
  // The driver takes D0..D3 on the rising edge of its strobe and holds them after it falls.
  step.data = {data_byte(pattern + spindle), data_byte(pattern + strobe + spindle),
               data_byte(pattern + spindle)};
  step.data_count = 3;
  step.phase_index = index;
  step.motor_pattern = pattern;
}

void TForm1::prepare_step_dir_step(PreparedStep& step, int axis, int dir) {
  const std::int32_t pulse = state.drive.step_masks[axis];
  const std::int32_t direction = dir > 0 ? state.drive.dir_masks[axis] : 0;
  const std::int32_t spindle = state.drive.spindle_bits;
  // Direction one write before the pulse; between steps only the spindle bits stay high.
  step.data = {data_byte(direction + spindle), data_byte(pulse + direction + spindle),
               data_byte(direction + spindle), data_byte(spindle)};
  step.data_count = 4;
  step.phase_index = 0;
  step.motor_pattern = pulse;
}

bool TForm1::switch_holds(const PreparedStep& step) {
  return step.test_switch && !switch_free(step.switch_ahead, FPort->ReadPort(step.port, RegStatus));
}

void TForm1::write_step(int axis, const PreparedStep& step) {
  if (step.control_first) FPort->WritePort(step.port, RegControl, 1);
  for (std::size_t i = 0; i < step.data_count; ++i) {
    FPort->WritePort(step.port, RegData, step.data[i]);
  }
  if (step.phase_index != 0) state.drive.phase_index[axis] = step.phase_index;
  state.drive.last_motor_pattern = step.motor_pattern;
}

void TForm1::count_step(int axis, int dir) {
  state.axes.position(axis) += dir / state.axes.steps_per_mm[axis];
}

bool TForm1::refuse_move_without_period(int axis, double speed) {
  const bool no_steps = state.axes.steps_per_mm[axis] == 0;
  if (!no_steps && speed != 0) return false;
  vcl::ShowMessage("Ось " + axis_name(axis) + ": перемещение отменено, " +
                   (no_steps ? "число шагов на мм равно 0" : "скорость равна 0"));
  return true;
}

void TForm1::lpt_out(int axis, std::int32_t steps, double speed) {
  if (state.flags.stop_flag != 0 || steps == 0) return;
  if (refuse_move_without_period(axis, speed)) {
    // The rest of the command makes no motion either, and the command's own end clears the
    // flag: the operator is told once per command.
    state.flags.stop_flag = 1;
    return;
  }

  // STEP 1: direction, backlash on a change of direction, step count.
  const int dir = steps > 0 ? 1 : -1;
  std::int64_t signed_steps = steps;
  if (dir != state.stepping.last_dir[axis]) {
    // In double, as the move's own step counts: a decimal backlash rounds by its decimal value.
    const double backlash = state.axes.backlash_mm[axis] * state.axes.steps_per_mm[axis];
    state.stepping.backlash_steps = static_cast<std::int32_t>(vcl::Round(std::fabs(backlash)));
    signed_steps = dir * (std::llabs(steps) + state.stepping.backlash_steps);
  }
  const std::int64_t count = std::llabs(signed_steps);
  // Its sign is the sign of the coordinate change: it chooses the switch ahead.
  const double motion = static_cast<double>(signed_steps) * state.axes.steps_per_mm[axis];

  // STEP 2: the drive mode, read once for the whole move.
  const bool step_dir = CheckBox20->Checked();
  const bool full_step = !step_dir && CheckBox12->Checked();
  const std::int32_t inc = full_step ? 2 : 1;

  // STEP 3: the steps; handlers dispatched here may set stop_flag or move the machine. The
  // phase index is that of the pattern last written: it advances only for a step that is
  // written, after the delay, so that a step held by a switch and a move nested in the delay
  // leave the next step one phase increment away from the windings. Each step is prepared
  // while its delay waits, after the delay's last dispatch.
  for (std::int64_t i = 0; i < count && state.flags.stop_flag == 0;) {
    vcl::Application->ProcessMessagesBeforeDeadline();
    ++i;
    Gauge1->SetProgress(static_cast<int>(i * 100 / count));
    StepDelay delay = dispatch_step_delay(axis, speed);
    PreparedStep step;
    prepare_switch(step, axis, motion);
    if (step_dir) {
      step.control_first = state.drive.spindle_pin_mask == -1 && state.drive.spindle_on != 0;
      prepare_step_dir_step(step, axis, dir);
    } else {
      // Full step starts from a one-winding pattern: an even index first becomes 1.
      std::int32_t index = state.drive.phase_index[axis];
      if (full_step && i == 1 && index % 2 == 0) index = 1;
      prepare_phase_step(step, axis, advanced_phase(index, dir * inc));
    }
    finish_step_delay(delay);
    if (switch_holds(step)) return;
    write_step(axis, step);
    count_step(axis, dir);
  }

  // STEP 4: the backlash steps moved no coordinate; take them back off the position.
  if (dir != state.stepping.last_dir[axis]) {
    state.axes.position(axis) -=
        static_cast<double>(state.stepping.backlash_steps * dir) / state.axes.steps_per_mm[axis];
    state.stepping.last_dir[axis] = dir;
  }
}

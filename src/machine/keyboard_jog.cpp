// Keyboard jog: the digit keys of the numeric keypad move an axis by a few steps while the
// manual page is shown. The key handler emits its steps itself, from the parts of one motor
// step that lpt_out uses, without backlash, stop flag or progress gauge.
#include <cstdlib>

#include "app/Unit1.h"
#include "vcl/math.h"

namespace {

struct KeyMove {
  char key;
  int axis;
  int dir;  // step direction: the sign of the steps, as in lpt_out
};

// The keypad's arrangement: 4/6 X, 2/8 Y, 1/7 Z.
constexpr KeyMove kKeyMoves[] = {{'6', kAxisX, +1}, {'4', kAxisX, -1}, {'8', kAxisY, +1},
                                 {'2', kAxisY, -1}, {'7', kAxisZ, +1}, {'1', kAxisZ, -1}};

const KeyMove* key_move(char key) {
  for (const KeyMove& move : kKeyMoves) {
    if (move.key == key) return &move;
  }
  return nullptr;
}

// Marks a keyboard jog as running for the life of the handler.
class RunningMark {
 public:
  explicit RunningMark(bool& running) : running_(running) { running_ = true; }
  ~RunningMark() { running_ = false; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  bool& running_;
};

}  // namespace

std::int32_t TForm1::key_jog_phase(int axis, int dir) {
  const std::int32_t index = state.drive.phase_index[axis];
  if (!CheckBox12->Checked()) return advanced_phase(index, dir);
  // Full step: an even (two-winding) index first goes back to 1, and that is the whole step.
  return index % 2 == 0 ? 1 : advanced_phase(index, 2 * dir);
}

void TForm1::key_jog_spindle(int axis) {
  if (!CheckBox10->Checked() && !CheckBox11->Checked()) return;
  switch (Programs->ItemIndex()) {
    case kDrawingProgram:
      state.drive.spindle_bits = state.axes.cur_z >= state.job.z_idle ? 0 : kSpindleBitD7;
      break;
    case kDrillingProgram:
      if (CheckBox11->Checked()) state.drive.spindle_bits = axis == kAxisZ ? kSpindleBitD7 : 0;
      break;
    default:
      break;
  }
}

bool TForm1::key_jog_steps(int axis, int dir) {
  const double steps_per_mm = state.axes.steps_per_mm[axis];
  const std::int64_t count = std::llabs(vcl::Round(steps_per_mm / 100)) + 1;
  // Its sign is the sign of the coordinate change: it chooses the switch ahead.
  const double motion = dir * steps_per_mm;
  const bool step_dir = CheckBox20->Checked();
  for (std::int64_t i = 0; i < count; ++i) {
    PreparedStep step;
    if (step_dir) {
      StepDelay delay = dispatch_step_delay(axis, speed_ru());
      prepare_switch(step, axis, motion);
      prepare_step_dir_step(step, axis, dir);
      finish_step_delay(delay);
      if (switch_holds(step)) return false;
    } else {
      // The switch before the delay; the phase advances only for the step that is written.
      prepare_switch(step, axis, motion);
      if (switch_holds(step)) return false;
      StepDelay delay = dispatch_step_delay(axis, speed_ru());
      step.port = current_lpt();  // as chosen now, after the delay's dispatches
      key_jog_spindle(axis);
      prepare_phase_step(step, axis, key_jog_phase(axis, dir));
      finish_step_delay(delay);
    }
    write_step(axis, step);
    count_step(axis, dir);
  }
  return true;
}

void TForm1::FormKeyPress(TObject*, char& Key) {
  // A repeated key arrives inside the step delays of the running jog: dropped, so that a held
  // key never nests jogs.
  if (key_jog_running) return;
  if (PageControl1->ActivePageIndex() != kManualPage) return;
  for (vcl::TEdit* box : {Edit9, Edit10, Edit11, Edit12, Edit13, Edit14}) {
    if (box->Focused()) return;  // a digit typed into a coordinate box
  }
  const RunningMark running(key_jog_running);
  vcl::Application->ProcessMessages();
  if (const KeyMove* move = key_move(Key)) {
    // Refused as lpt_out refuses, but the keyboard jog leaves the stop flag alone.
    const bool refused = refuse_move_without_period(move->axis, speed_ru());
    if (!refused && !key_jog_steps(move->axis, move->dir)) {
      return;  // a limit switch held a step: the motors stay on
    }
  }
  if (off_dv_ru->Checked()) motors_off();
}

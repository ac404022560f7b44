// Manual control: jog speed and distance, jogs, zero, set coordinates, go to point, home.
#include <array>
#include <cmath>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "platform/platform.h"
#include "vcl/math.h"

namespace {

// Jog distances in mm of TrackBar2 positions 2..12; position 1 is one step of the axis.
constexpr std::array<double, 11> kJogDistanceMm = {0.05, 0.1, 0.25, 0.5, 1,  2.5,
                                                   5,    10,  20,   50,  100};
constexpr int kOneStepPosition = 1;
constexpr const char* kOneStepText = "1 шаг";

constexpr std::int32_t kHomingChunkSteps = 1000;

double jog_distance_mm(int position) {
  return kJogDistanceMm[static_cast<std::size_t>(position - kOneStepPosition - 1)];
}

}  // namespace

double TForm1::speed_ru() {
  const std::int32_t p = TrackBar1->Position();
  return vcl::RoundTo(static_cast<double>(p * p) / 700.0, -3);
}

std::int32_t TForm1::mmtostep(int axis) {
  const double steps_per_mm = state.axes.steps_per_mm[axis];
  if (steps_per_mm == 0) return 0;  // no step exists; the jog refuses the move
  const int position = TrackBar2->Position();
  const double distance_mm =
      position == kOneStepPosition ? std::fabs(1 / steps_per_mm) : jog_distance_mm(position);
  return static_cast<std::int32_t>(vcl::Round(steps_per_mm * distance_mm));
}

void TForm1::jog(int axis, int coordinate_sign, bool (TForm1::*home_free)()) {
  const double speed = speed_ru();
  const std::int32_t n = mmtostep(axis);
  // mmtostep carries the sign of steps_per_mm: the coordinate moves the way the button points.
  // After a STOP the jog makes no motion and tells nothing, as lpt_out does.
  if (state.flags.stop_flag == 0 && !refuse_move_without_period(axis, speed)) {
    lpt_out(axis, coordinate_sign * n, speed);
  }
  // Heard whether or not the limit tests are on.
  if (home_free != nullptr && !(this->*home_free)()) platform::current().message_beep(0);
  state.flags.stop_flag = 0;
  if (off_dv_ru->Checked()) motors_off();
}

void TForm1::B_leftClick(TObject*) {
  jog(kAxisX, -1, &TForm1::limit_x_ok);
}
void TForm1::B_rightClick(TObject*) {
  jog(kAxisX, +1, nullptr);
}
void TForm1::B_upClick(TObject*) {
  jog(kAxisY, +1, nullptr);
}
void TForm1::B_downClick(TObject*) {
  jog(kAxisY, -1, &TForm1::limit_y_ok);
}
void TForm1::B_z_upClick(TObject*) {
  jog(kAxisZ, +1, nullptr);
}
void TForm1::B_z_downClick(TObject*) {
  jog(kAxisZ, -1, nullptr);
}

void TForm1::Button5Click(TObject*) {
  state.axes.cur_x = 0;
}
void TForm1::Button6Click(TObject*) {
  state.axes.cur_y = 0;
}
void TForm1::Button7Click(TObject*) {
  state.axes.cur_z = 0;
}

void TForm1::Button8Click(TObject*) {
  // Each axis is stored as soon as its text converts; a bad text leaves the later ones.
  state.axes.cur_x = dot_tolerant_value(Edit12->Text());
  state.axes.cur_y = dot_tolerant_value(Edit13->Text());
  state.axes.cur_z = dot_tolerant_value(Edit14->Text());
}

void TForm1::BitBtn1Click(TObject*) {
  const double x = dot_tolerant_value(Edit9->Text());
  const double y = dot_tolerant_value(Edit10->Text());
  const double z = dot_tolerant_value(Edit11->Text());
  down_up(z, speed_ru());
  if (state.axes.cur_x != x || state.axes.cur_y != y) move_to_xy(x, y, speed_ru());
  state.flags.stop_flag = 0;
}

void TForm1::home_axis(int axis, bool (TForm1::*home_free)()) {
  // An axis without steps per mm is told and left; the next axis still homes.
  if (state.flags.stop_flag == 0 && refuse_move_without_period(axis, speed_ru())) return;
  // Toward negative coordinates, where the home switch is.
  const std::int32_t chunk =
      state.axes.steps_per_mm[axis] > 0 ? -kHomingChunkSteps : kHomingChunkSteps;
  while ((this->*home_free)() && state.flags.stop_flag == 0) lpt_out(axis, chunk, speed_ru());
}

void TForm1::Button2Click(TObject*) {
  if (!CheckBox18->Checked()) return;
  state.flags.stop_flag = 0;
  home_axis(kAxisX, &TForm1::limit_x_ok);
  home_axis(kAxisY, &TForm1::limit_y_ok);
}

void TForm1::TrackBar1Change(TObject*) {
  Label46->SetCaption(fixed_point_text(speed_ru()));
}

void TForm1::TrackBar2Change(TObject*) {
  const int position = TrackBar2->Position();
  Label5->SetCaption(position == kOneStepPosition ? kOneStepText
                                                  : fixed_point_text(jog_distance_mm(position)));
}

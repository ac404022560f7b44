// The jog buttons, their speed and distance and the two labels, at the port and on the machine.
#include <gtest/gtest.h>

#include "manual_fixture.h"

namespace manual_test {
namespace {

// --- jog speed and distance ---------------------------------------------------------------------

struct SpeedCase {
  // The speeds in the table fit the square of the position divided by 700, rounded to three
  // decimals: 30 * 30 / 700 = 1.2857 becomes 1.286, and 1 / 700 = 0.0014 becomes 0.001.
  const char* name;
  int position;
  double speed;
  const char* label;
};

class JogSpeed : public ManualTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(JogSpeed, GrowsWithTheSquareOfThePosition) {
  const SpeedCase& c = GetParam();
  // The fixture has already put the bar at 100, so the "Fastest" case would change nothing without
  // this detour through another position.
  form().TrackBar1->SetPosition(c.position == 50 ? 51 : 50);  // a change runs OnChange
  form().TrackBar1->SetPosition(c.position);
  // speed_ru gives the rounded value itself, so the speed used for jogging is the one the label
  // shows.
  EXPECT_DOUBLE_EQ(form().speed_ru(), c.speed);
  EXPECT_EQ(form().Label46->Caption(), c.label);
}

INSTANTIATE_TEST_SUITE_P(Cases, JogSpeed,
                         testing::Values(SpeedCase{"Slowest", 1, 0.001, "0,001"},
                                         SpeedCase{"Design", 30, 1.286, "1,286"},
                                         SpeedCase{"Middle", 50, 3.571, "3,571"},
                                         SpeedCase{"Fastest", 100, 14.286, "14,286"}),
                         CaseName());

// Positions 2 to 12 of TrackBar2 stand for fixed distances in mm, and position 1 for a single step
// whatever the scale. `steps` carries the sign of steps_per_mm, while the label shows the distance
// without a sign.
struct DistanceCase {
  const char* name;
  int position;
  double steps_per_mm;
  std::int32_t steps;
  const char* label;
};

class JogDistance : public ManualTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(JogDistance, StepCountAndLabel) {
  const DistanceCase& c = GetParam();
  state().axes.steps_per_mm[kAxisX] = c.steps_per_mm;
  // Moves the bar away first, so that setting the wanted position is a change and refreshes the
  // label.
  form().TrackBar2->SetPosition(c.position == 1 ? 2 : 1);
  form().TrackBar2->SetPosition(c.position);
  EXPECT_EQ(form().mmtostep(kAxisX), c.steps);
  EXPECT_EQ(form().Label5->Caption(), c.label);
}

// 0.25 mm at 250 steps per mm is 62.5 steps, and the tie goes to the even 62. 0.05 mm at 4 steps
// per mm is 0.2, which gives no step. A scale of 0 gives 0 steps even at position 1, where any
// other scale in the table gives 1 or -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, JogDistance,
    testing::Values(
        DistanceCase{"OneStep", 1, 400, 1, "1 шаг"},
        DistanceCase{"OneStepReversedMotor", 1, -400, -1, "1 шаг"},
        DistanceCase{"OneStepOfAnOddScale", 1, 133.3333, 1, "1 шаг"},
        DistanceCase{"Hundredths", 2, 400, 20, "0,05"}, DistanceCase{"Tenth", 3, 400, 40, "0,1"},
        DistanceCase{"QuarterTiesToEven", 4, 250, 62, "0,25"},
        DistanceCase{"Half", 5, 400, 200, "0,5"}, DistanceCase{"One", 6, 400, 400, "1"},
        DistanceCase{"TwoAndAHalf", 7, 400, 1000, "2,5"}, DistanceCase{"Five", 8, 400, 2000, "5"},
        DistanceCase{"Ten", 9, 400, 4000, "10"}, DistanceCase{"Twenty", 10, 400, 8000, "20"},
        DistanceCase{"Fifty", 11, 400, 20000, "50"}, DistanceCase{"Hundred", 12, 400, 40000, "100"},
        DistanceCase{"HundredReversed", 12, -400, -40000, "100"},
        DistanceCase{"RoundsToNoStep", 2, 4, 0, "0,05"},
        DistanceCase{"NoStepsPerMm", 1, 0, 0, "1 шаг"}),
    CaseName());

// --- the six jog buttons ------------------------------------------------------------------------

struct JogCase {
  const char* name;
  // A pointer to member, because the table is built before any form exists. The test applies it to
  // the form of its own program.
  vcl::TBitBtn* TForm1::*button;
  std::array<std::int64_t, 3> moved;  // half steps of X, Y, Z
};

class JogButton : public ManualTest, public testing::WithParamInterface<JogCase> {};

TEST_P(JogButton, MovesItsAxisByTheDistanceThenSwitchesTheMotorsOff) {
  const JogCase& c = GetParam();
  form().TrackBar2->SetPosition(2);  // 0.05 mm: 20 steps

  (form().*c.button)->Click();

  EXPECT_EQ(moved_xyz(), c.moved);
  // The position alone could hide a motor that failed to follow some of its steps, so the losses
  // of all three axes are checked too.
  EXPECT_EQ(sim().lost_steps(Axis::X) + sim().lost_steps(Axis::Y) + sim().lost_steps(Axis::Z), 0);
  EXPECT_NEAR(state().axes.cur_x, static_cast<double>(c.moved[0]) * kMmPerStep, 1e-9);
  EXPECT_NEAR(state().axes.cur_y, static_cast<double>(c.moved[1]) * kMmPerStep, 1e-9);
  EXPECT_NEAR(state().axes.cur_z, static_cast<double>(c.moved[2]) * kMmPerStep, 1e-9);
  const Bytes writes = data_writes();
  // Each step takes three data writes, so 20 steps give 60, and the motors-off sequence adds the
  // last three.
  ASSERT_EQ(writes.size(), 20u * 3u + 3u);
  EXPECT_EQ(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
  EXPECT_EQ(form().Gauge1->Progress(), 100);
  EXPECT_EQ(beeps, 0);
}

// Left, down and Z down lower their coordinate, the other three raise it. Each row has a single
// nonzero entry, so a step on a wrong axis fails as well.
INSTANTIATE_TEST_SUITE_P(Cases, JogButton,
                         testing::Values(JogCase{"Left", &TForm1::B_left, {-20, 0, 0}},
                                         JogCase{"Right", &TForm1::B_right, {20, 0, 0}},
                                         JogCase{"Up", &TForm1::B_up, {0, 20, 0}},
                                         JogCase{"Down", &TForm1::B_down, {0, -20, 0}},
                                         JogCase{"ZUp", &TForm1::B_z_up, {0, 0, 20}},
                                         JogCase{"ZDown", &TForm1::B_z_down, {0, 0, -20}}),
                         CaseName());

// TrackBar2 stands at its first position, one step. An X step writes 3, then 3 + 16 = 19, then 3
// again, and moves the coordinate by 1 / 400 = 0.0025 mm.
TEST_F(ManualTest, OneStepJogWritesOneStepThenMotorsOff) {
  form().B_right->Click();
  EXPECT_EQ(data_writes(), (Bytes{3, 19, 3, 0x00, 0x70, 0x00}));
  EXPECT_NEAR(state().axes.cur_x, 0.0025, 1e-12);
}

// A click leaves the focus on the jog button, so the keys that follow jog instead of going into
// the coordinate box that had the focus.
TEST_F(ManualTest, KeysAfterAJogButtonClickJogEvenFromACoordinateBox) {
  form().Show();
  for (vcl::TBitBtn* button : {form().B_down, form().B_left, form().B_right, form().B_up,
                               form().B_z_down, form().B_z_up}) {
    // The focus goes back to the box before each click, so that Focused() below can only be true
    // through that click.
    form().Edit9->SetFocus();
    button->Click();
    EXPECT_TRUE(button->Focused());
  }
  form().Edit9->SetFocus();
  // The left and right clicks of the loop cancel each other, so X counts from 0 here: one step
  // from the click and five from the key make 6.
  form().B_right->Click();  // one step
  form().KeyPress('6');     // five more
  EXPECT_EQ(moved(Axis::X), 6);
  EXPECT_NEAR(state().axes.cur_x, 6 * kMmPerStep, 1e-12);
  // '6' is a character the box could have taken as text, so the unchanged "0,0" shows that the key
  // went to the jog alone.
  EXPECT_EQ(form().Edit9->Text(), "0,0");
}

TEST_F(ManualTest, ReversedMotorStillMovesTheCoordinateTheWayTheButtonPoints) {
  // With a negative scale mmtostep gives -1 for one step. The coordinate is the steps divided by
  // the scale, -1 / -400, so it still rises by 0.0025.
  state().axes.steps_per_mm[kAxisX] = -kStepsPerMm;
  form().B_right->Click();
  EXPECT_EQ(moved(Axis::X), -1);                   // the motor turns back ...
  EXPECT_NEAR(state().axes.cur_x, 0.0025, 1e-12);  // ... and X grows
}

// Only the three bytes of the Y step remain, 3, 3 + 32 = 35 and 3, with no motors-off sequence
// after them.
TEST_F(ManualTest, MotorsStayOnWithoutOffDvRu) {
  form().off_dv_ru->SetChecked(false);
  form().B_up->Click();
  EXPECT_EQ(data_writes(), (Bytes{3, 35, 3}));
}

// Fifteen writes are five of the 20 steps. The closed switch is seen before the sixth, so unlike a
// STOP it lets no further step through. Reaching a switch is a normal end of a jog: no message,
// and the motors still go off.
TEST_F(ManualTest, JogAtTheSwitchEndsSilentlyAndStillSwitchesOff) {
  form().CheckBox18->SetChecked(true);
  form().TrackBar2->SetPosition(2);
  program.after_writes(15, [&] { sim().force_switch(Switch::Max, true); });
  form().B_up->Click();
  EXPECT_EQ(moved(Axis::Y), 5);
  EXPECT_TRUE(program.dialogs().messages.empty());
  const Bytes writes = data_writes();
  EXPECT_EQ(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
}

// --- the beep test ------------------------------------------------------------------------------

struct BeepCase {
  const char* name;
  vcl::TBitBtn* TForm1::*button;
  // The switch held closed from before the click until after the move.
  Switch closed;
  bool limit_tests;
  int beeps;
};

class JogBeep : public ManualTest, public testing::WithParamInterface<BeepCase> {};

// The beep depends on the button and on the state of the switch after the move, not on whether a
// step was made.
TEST_P(JogBeep, HomeSwitchClosedAfterTheMoveBeeps) {
  const BeepCase& c = GetParam();
  form().CheckBox18->SetChecked(c.limit_tests);
  sim().force_switch(c.closed, true);
  (form().*c.button)->Click();
  EXPECT_EQ(beeps, c.beeps);
}

// Only left with the X home switch and down with the Y home switch beep, and left does so with the
// limit tests on or off. The other buttons stay silent, Z down at its own home switch included.
INSTANTIATE_TEST_SUITE_P(
    Cases, JogBeep,
    testing::Values(BeepCase{"LeftAtXHome", &TForm1::B_left, Switch::XHome, true, 1},
                    BeepCase{"LeftAtXHomeWithoutTests", &TForm1::B_left, Switch::XHome, false, 1},
                    BeepCase{"DownAtYHome", &TForm1::B_down, Switch::YHome, false, 1},
                    BeepCase{"LeftAwayFromXHome", &TForm1::B_left, Switch::YHome, false, 0},
                    BeepCase{"DownAtXHome", &TForm1::B_down, Switch::XHome, false, 0},
                    BeepCase{"RightNever", &TForm1::B_right, Switch::XHome, false, 0},
                    BeepCase{"UpNever", &TForm1::B_up, Switch::YHome, false, 0},
                    BeepCase{"ZDownNever", &TForm1::B_z_down, Switch::ZHome, false, 0}),
    CaseName());

// The jog asks for 20 steps but ends after 2, when X reaches 0. The switch is open at the click,
// so the beep shows that it is read after the move.
TEST_F(ManualTest, LeftBeepsWhenTheMoveReachesTheSwitch) {
  sim().set_position(Axis::X, 2);  // 2 half steps above the X home switch
  form().TrackBar2->SetPosition(2);
  form().CheckBox18->SetChecked(true);
  form().B_left->Click();
  EXPECT_EQ(sim().position(Axis::X), 0);
  EXPECT_EQ(beeps, 1);
}

// --- stop flag and refused jogs -----------------------------------------------------------------

TEST_F(ManualTest, JogAfterAnIdleStopMovesNothingAndClearsTheFlag) {
  // A STOP with nothing running leaves the flag set, and the next jog uses it up: it makes no
  // step, still switches the motors off and clears the flag. Only the jog after that moves.
  form().B_stop->Click();
  // Drops what was logged up to the STOP, so that data_writes() below holds the bytes of the jog
  // alone.
  program.clear_port_log();
  form().B_right->Click();
  EXPECT_EQ(moved(Axis::X), 0);
  EXPECT_EQ(data_writes(), kMotorsOff);
  EXPECT_EQ(state().flags.stop_flag, 0);
  form().B_right->Click();  // the next one moves
  EXPECT_EQ(moved(Axis::X), 1);
}

TEST_F(ManualTest, StopDuringAJogEndsItAndTheJogClearsTheFlag) {
  form().off_dv_ru->SetChecked(false);
  form().TrackBar2->SetPosition(3);  // 40 steps
  // Nine writes are three complete steps, so the click falls into the fourth.
  program.after_writes(9, [&] { form().B_stop->Click(); });
  form().B_right->Click();
  EXPECT_EQ(moved(Axis::X), 4);  // the step in progress is made
  EXPECT_EQ(state().flags.stop_flag, 0);
}

// A scale of 0 would leave the distance undefined, so the jog is refused with one message and the
// coordinate stays. The end of the command still runs: the motors go off and the flag is 0.
TEST_F(ManualTest, JogWithoutStepsPerMmIsRefusedAndToldOnce) {
  state().axes.steps_per_mm[kAxisZ] = 0;
  form().B_z_up->Click();
  EXPECT_EQ(moved_xyz(), (std::array<std::int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(state().axes.cur_z, 0);
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text,
            "Ось Z: перемещение отменено, число шагов на мм равно 0");
  EXPECT_EQ(data_writes(), kMotorsOff);
  EXPECT_EQ(state().flags.stop_flag, 0);
}

TEST_F(ManualTest, NestedJogEndsBeforeTheOuterOneGoesOn) {
  // With the option on, the inner jog would switch the motors off in the middle of the outer one.
  form().off_dv_ru->SetChecked(false);
  form().TrackBar2->SetPosition(2);
  // Six writes are two X steps, entries 0 and 1. The inner jog then makes its 20 Y steps as
  // entries 2 to 21, and the outer one resumes at entry 22 with its remaining 18.
  program.after_writes(6, [&] { form().B_up->Click(); });
  form().B_right->Click();
  const std::vector<std::string> path = machine_path(sim());
  ASSERT_EQ(path.size(), 40u);
  EXPECT_EQ(path[1], "X+");
  EXPECT_EQ(path[2], "Y+");
  EXPECT_EQ(path[21], "Y+");
  EXPECT_EQ(path[22], "X+");
  EXPECT_EQ(moved_xyz(), (std::array<std::int64_t, 3>{20, 20, 0}));
}

}  // namespace
}  // namespace manual_test

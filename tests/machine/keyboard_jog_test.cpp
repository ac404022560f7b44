// The keyboard jog: the key table and step count, where keys are taken, its own step output and
// how it differs from lpt_out, the automatic spindle rule, and dropped repeats.
#include <gtest/gtest.h>

#include <cstdlib>

#include "manual_fixture.h"

namespace manual_test {
namespace {

using XYZ = std::array<std::int64_t, 3>;

// The inherited constructors let KeyStepDirTest below pass its own simulator options through this
// class.
class KeyJogTest : public ManualTest {
 protected:
  using ManualTest::ManualTest;
};

// --- keys, step count and direction -------------------------------------------------------------

struct KeyCase {
  const char* name;
  char key;
  int axis;
  double steps_per_mm;
  // Counted by the simulator, where a full step is two; its sign is that of the motor's motion,
  // which a negative steps_per_mm sets against the coordinate's.
  XYZ moved;          // the machine's half steps
  double coordinate;  // the program's coordinate of the axis afterwards
};

class KeyMove : public KeyJogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMove, StepsItsAxisThenSwitchesTheMotorsOff) {
  const KeyCase& c = GetParam();
  state().axes.steps_per_mm[c.axis] = c.steps_per_mm;

  form().KeyPress(c.key);

  EXPECT_EQ(moved_xyz(), c.moved);
  // The coordinate advances with each step, as the "DrawingAtIdleExactly" case below shows, so the
  // sum of five small additions is compared with a tolerance instead of exactly.
  EXPECT_NEAR(state().axes.position(c.axis), c.coordinate, 1e-12);
  const Bytes writes = data_writes();
  // An assertion that ends the test, because end() - 3 is valid only with three bytes or more.
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
}

// The expected counts fit steps_per_mm / 100 rounded half to even, plus one: 400 gives 4 + 1 = 5,
// 250 gives 2.5, so 2 + 1 = 3, 350 gives 3.5, so 4 + 1 = 5, and 49 gives 0 + 1 = 1. The coordinate
// then moves by count / steps_per_mm, 5 / 400 = 0.0125.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMove,
    testing::Values(KeyCase{"SixIsXPlus", '6', kAxisX, 400, {5, 0, 0}, 0.0125},
                    KeyCase{"FourIsXMinus", '4', kAxisX, 400, {-5, 0, 0}, -0.0125},
                    KeyCase{"EightIsYPlus", '8', kAxisY, 400, {0, 5, 0}, 0.0125},
                    KeyCase{"TwoIsYMinus", '2', kAxisY, 400, {0, -5, 0}, -0.0125},
                    KeyCase{"SevenIsZPlus", '7', kAxisZ, 400, {0, 0, 5}, 0.0125},
                    KeyCase{"OneIsZMinus", '1', kAxisZ, 400, {0, 0, -5}, -0.0125},
                    KeyCase{"Scale250RoundsToEven", '6', kAxisX, 250, {3, 0, 0}, 3.0 / 250},
                    KeyCase{"Scale350RoundsToEven", '6', kAxisX, 350, {5, 0, 0}, 5.0 / 350},
                    KeyCase{"Scale49MakesOneStep", '6', kAxisX, 49, {1, 0, 0}, 1.0 / 49},
                    // The step direction follows the key: a reversed motor lowers X with '6'.
                    KeyCase{"ReversedMotor", '6', kAxisX, -400, {5, 0, 0}, -0.0125}),
    CaseName());

TEST_F(KeyJogTest, StepBytesAreThoseOfLptOut) {
  form().KeyPress('6');
  // Each step writes its pattern, the same with bit 16 raised, and the pattern again: 3, 3 + 16 =
  // 19, 3. The patterns 3, 2, 6, 4, 12 are five half steps forward from phase index 1; the last
  // three bytes switch the motors off.
  EXPECT_EQ(data_writes(), (Bytes{3, 19, 3, 2, 18, 2, 6, 22, 6, 4, 20, 4, 12, 28, 12,  //
                                  0x00, 0x70, 0x00}));
  EXPECT_EQ(state().drive.last_motor_pattern, 12);
}

TEST_F(KeyJogTest, OtherKeysMakeNoMotionButSwitchTheMotorsOff) {
  for (char key : std::string("3590a+ ")) {
    program.clear_port_log();
    form().KeyPress(key);
    EXPECT_EQ(data_writes(), kMotorsOff) << "key " << key;
  }
  EXPECT_EQ(moved_xyz(), (XYZ{0, 0, 0}));
  // The motors-off bytes depend on this box: with it cleared, a key without a motion writes
  // nothing at all.
  form().off_dv_ru->SetChecked(false);
  program.clear_port_log();
  form().KeyPress('5');
  EXPECT_TRUE(program.port_log().empty());
}

// --- where keys are taken -----------------------------------------------------------------------

TEST_F(KeyJogTest, DigitsTypedIntoTheCoordinateBoxesNeverMoveTheMachine) {
  // A VCL control can take the focus only on a visible form, and the focus decides here whether a
  // digit is text or a jog.
  form().Show();
  for (vcl::TEdit* box :
       {form().Edit9, form().Edit10, form().Edit11, form().Edit12, form().Edit13, form().Edit14}) {
    box->SetFocus();
    form().KeyPress('7');
    EXPECT_EQ(box->Text(), "0,07");
  }
  EXPECT_TRUE(program.port_log().empty());

  form().B_stop->SetFocus();  // out of the boxes the same key moves Z
  form().KeyPress('7');
  EXPECT_EQ(moved(Axis::Z), 5);
}

// Stricter than an unassigned key on the jog page, which still switches the motors off: here
// neither a jog key nor a letter may write a single byte.
TEST_F(KeyJogTest, OnOtherPagesNoKeyDoesAnything) {
  for (int page : {1, 2}) {
    form().PageControl1->SetActivePageIndex(page);
    form().KeyPress('6');
    form().KeyPress('x');
  }
  EXPECT_TRUE(program.port_log().empty());
}

// --- what differs from lpt_out ------------------------------------------------------------------

TEST_F(KeyJogTest, MovesAfterAStopAndLeavesTheFlagSet) {
  // The jog neither obeys nor clears a stop that is already set, so code that reads the flag
  // afterwards still finds it.
  state().flags.stop_flag = 1;
  form().KeyPress('8');
  EXPECT_EQ(moved(Axis::Y), 5);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

TEST_F(KeyJogTest, StopDuringTheKeyDoesNotEndIt) {
  // Three bytes make one step, so the click comes when the first step is out and four are still to
  // go. All five are made, and the stop shows only in the flag.
  program.after_writes(3, [&] { form().B_stop->Click(); });
  form().KeyPress('6');
  EXPECT_EQ(moved(Axis::X), 5);
  EXPECT_EQ(sim().lost_steps(Axis::X), 0);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

TEST_F(KeyJogTest, NoBacklashNoDirectionMemoryNoGauge) {
  state().axes.backlash_mm[kAxisX] = 0.05;  // 20 steps on a change of direction
  form().Gauge1->SetProgress(42);
  form().KeyPress('4');
  EXPECT_EQ(moved(Axis::X), -5);
  EXPECT_NEAR(state().axes.cur_x, -0.0125, 1e-12);
  // X has just moved in the minus direction, yet the stored direction is still plus: the jog
  // leaves no trace for a later backlash decision.
  EXPECT_EQ(state().stepping.last_dir[kAxisX], 1);
  EXPECT_EQ(form().Gauge1->Progress(), 42);
}

TEST_F(KeyJogTest, SpeedIsReadAnewForEveryStep) {
  form().off_dv_ru->SetChecked(false);
  // Six writes are two whole steps, so the change arrives in the delay before the third. A quarter
  // of the speed makes the period four times as long, 315 * 4 = 1260.
  program.after_writes(6, [&] { form().TrackBar1->SetPosition(50); });  // 14.286 -> 3.571
  form().KeyPress('6');
  const std::vector<std::int64_t> times = stepping_test::step_times_ns(sim());
  // Five steps give four intervals, and interval_us reads up to times[4], so a wrong count must
  // end the test here.
  ASSERT_EQ(times.size(), 5u);
  // Periods of 315 and 1260 counter ticks of 1 us; the counter advances 5 ticks a read.
  const auto interval_us = [&](std::size_t step) {
    return static_cast<double>(times[step] - times[step - 1]) / 1000;
  };
  EXPECT_NEAR(interval_us(1), 315, 10);
  EXPECT_NEAR(interval_us(2), 315, 10);  // its delay had begun
  EXPECT_NEAR(interval_us(3), 1260, 10);
  EXPECT_NEAR(interval_us(4), 1260, 10);
}

struct PhaseCase {
  const char* name;
  bool full_step;
  std::int32_t start_index;
  char key;
  Bytes patterns;  // latched at each step
  std::int32_t end_index;
};

class KeyPhaseWalk : public KeyJogTest, public testing::WithParamInterface<PhaseCase> {};

TEST_P(KeyPhaseWalk, AdvancesEveryStepByItsOwnRule) {
  const PhaseCase& c = GetParam();
  // Without this the motors-off bytes would be read as a sixth pattern, since 0x70 & 0x0F is 0.
  form().off_dv_ru->SetChecked(false);
  form().CheckBox12->SetChecked(c.full_step);
  state().drive.phase_index[kAxisX] = c.start_index;
  program.clear_port_log();

  form().KeyPress(c.key);

  const Bytes writes = data_writes();
  Bytes patterns;
  // The middle byte of each three is the one with bit 16 raised; the mask drops that bit and
  // leaves the windings, as in 19 & 15 = 3.
  for (std::size_t i = 1; i < writes.size(); i += 3) patterns.push_back(writes[i] & 0x0F);
  EXPECT_EQ(patterns, c.patterns);
  EXPECT_EQ(state().drive.phase_index[kAxisX], c.end_index);
}

// The index runs from 1 to 8 and wraps, with the patterns 1, 3, 2, 6, 4, 12, 8, 9. A half step
// moves it by one: from 8 it goes 1, 2, 3, 4, 5. A full step moves it by two over the odd places:
// back from 1 it goes 7, 5, 3, 1, 7, which gives 8, 4, 2, 1, 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPhaseWalk,
    testing::Values(
        // An even index becomes 1 as the first step's whole advance (lpt_out would go on to 3).
        PhaseCase{"FullStepFromEvenIndex", true, 2, '6', {1, 2, 4, 8, 1}, 1},
        PhaseCase{"FullStepBackFrom1", true, 1, '4', {8, 4, 2, 1, 8}, 7},
        PhaseCase{"HalfStepAcross8", false, 8, '6', {1, 3, 2, 6, 4}, 5},
        PhaseCase{"HalfStepBackFrom1", false, 1, '4', {9, 8, 12, 4, 6}, 4}),
    CaseName());

// --- limit switches -----------------------------------------------------------------------------

struct KeyLimitCase {
  const char* name;
  char key;
  int axis;
  double steps_per_mm;
  Switch closed;
  bool limit_tests;
  bool held;
};

class KeyLimit : public KeyJogTest, public testing::WithParamInterface<KeyLimitCase> {};

// A key that is held at its first step must leave no trace: no byte, no motion and no change of
// the coordinate. A key that is let through makes its five steps and ends as usual.
TEST_P(KeyLimit, SwitchAheadEndsTheKeyWithTheMotorsOn) {
  const KeyLimitCase& c = GetParam();
  form().CheckBox18->SetChecked(c.limit_tests);
  state().axes.steps_per_mm[c.axis] = c.steps_per_mm;
  sim().force_switch(c.closed, true);
  program.clear_port_log();

  form().KeyPress(c.key);

  // The kAxis constants are one higher than the values of Axis, so the index of the program's
  // arrays is lowered by one for the simulator.
  const auto axis = static_cast<Axis>(c.axis - 1);
  if (c.held) {
    EXPECT_TRUE(data_writes().empty());  // no step and no motors-off
    EXPECT_EQ(moved(axis), 0);
    EXPECT_EQ(state().axes.position(c.axis), 0);
  } else {
    EXPECT_EQ(std::abs(moved(axis)), 5);
    const Bytes writes = data_writes();
    EXPECT_EQ(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
  }
}

// The switch is chosen by the direction of the coordinate, not of the motor: with a negative scale
// '6' lowers X and so reads XHome. Max serves the plus direction of X and Z alike, and a home
// switch does not hold a key that leads away from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLimit,
    testing::Values(KeyLimitCase{"XHomeHoldsFour", '4', kAxisX, 400, Switch::XHome, true, true},
                    KeyLimitCase{"XHomeLetsSix", '6', kAxisX, 400, Switch::XHome, true, false},
                    KeyLimitCase{"MaxHoldsSix", '6', kAxisX, 400, Switch::Max, true, true},
                    KeyLimitCase{"ReversedSixReadsXHome", '6', kAxisX, -400, Switch::XHome, true,
                                 true},
                    KeyLimitCase{"ZHomeHoldsOne", '1', kAxisZ, 400, Switch::ZHome, true, true},
                    KeyLimitCase{"MaxHoldsSeven", '7', kAxisZ, 400, Switch::Max, true, true},
                    KeyLimitCase{"ZHomeLetsSeven", '7', kAxisZ, 400, Switch::ZHome, true, false},
                    KeyLimitCase{"TestsOff", '4', kAxisX, 400, Switch::XHome, false, false}),
    CaseName());

TEST_F(KeyJogTest, LimitTestComesBeforeTheStepDelay) {
  form().CheckBox18->SetChecked(true);
  sim().force_switch(Switch::XHome, true);
  const std::int64_t last_tick = state().stepping.last_tick;
  form().KeyPress('4');
  EXPECT_EQ(state().stepping.last_tick, last_tick);  // the held step did not wait ...
  EXPECT_EQ(state().drive.phase_index[kAxisX], 1);   // ... nor move the phase off the windings
}

// The held step of a key leaves the phase at the pattern on the windings: the key the other way
// makes all of its steps, in half and in full step.
TEST_F(KeyJogTest, KeyTheOtherWayAfterAHeldStepLosesNoStep) {
  for (const bool full_step : {false, true}) {
    SCOPED_TRACE(full_step ? "full step" : "half step");
    form().CheckBox18->SetChecked(true);
    form().CheckBox12->SetChecked(full_step);
    // The switch closes in the delay of the third step, so '4' makes three steps and its fourth is
    // held. If the held step moved the phase, the first step of '6' would only repeat the pattern
    // on the windings and four steps would be left of five.
    program.after_writes(6, [&] { sim().force_switch(Switch::XHome, true); });
    form().KeyPress('4');
    sim().force_switch(Switch::XHome, std::nullopt);
    // Drops the steps of '4', so that the path below holds those of '6' alone.
    sim().clear_record();
    form().KeyPress('6');
    EXPECT_EQ(machine_path(sim()), std::vector<std::string>(5, full_step ? "X+2" : "X+"));
    EXPECT_EQ(sim().lost_steps(Axis::X), 0);
  }
}

TEST_F(KeyJogTest, SwitchClosingDuringTheKeyDropsTheRestOfIt) {
  form().CheckBox18->SetChecked(true);
  // It closes during the delay of step 3, after that step's limit test: step 4 is held.
  program.after_writes(6, [&] { sim().force_switch(Switch::Max, true); });
  form().KeyPress('8');
  EXPECT_EQ(moved(Axis::Y), 3);
  // Three steps of three bytes each; a key that ran to its end would have added the three
  // motors-off bytes.
  EXPECT_EQ(data_writes().size(), 9u);
}

// --- automatic spindle rule ---------------------------------------------------------------------

struct SpindleCase {
  const char* name;
  int program_kind;  // Programs item, -1 none chosen
  bool spindle_now;  // CheckBox10
  bool automatic;    // CheckBox11
  double cur_z;      // z_idle is 1 mm
  char key;
  std::int32_t spindle_before;
  const char* d7;  // D7 of each step's bytes
  std::int32_t spindle_after;
};

class KeySpindle : public KeyJogTest, public testing::WithParamInterface<SpindleCase> {};

// Program kind 0 goes by height, with D7 on while Z is below z_idle. Kind 1 goes by the key's
// axis: on for Z even at 5 mm, off for Y even at 0.
TEST_P(KeySpindle, SetsD7ByProgramKindAtEveryStep) {
  const SpindleCase& c = GetParam();
  form().off_dv_ru->SetChecked(false);
  if (c.program_kind >= 0) form().Programs->SetItemIndex(c.program_kind);
  form().CheckBox10->SetChecked(c.spindle_now);
  form().CheckBox11->SetChecked(c.automatic);
  state().job.z_idle = 1;
  state().axes.cur_z = c.cur_z;
  // Where the rule should change the bit, the case starts from the opposite value, so a jog that
  // left it alone would fail. The last three cases expect the starting value to be kept.
  state().drive.spindle_bits = c.spindle_before;
  program.clear_port_log();

  form().KeyPress(c.key);

  const Bytes writes = data_writes();
  // Five steps of three bytes, with no motors-off bytes because the box is cleared; the loop below
  // reads up to writes[12].
  ASSERT_EQ(writes.size(), 15u);
  std::string d7;
  for (std::size_t step = 0; step < 5; ++step) d7 += (writes[3 * step] & 0x80) != 0 ? '1' : '0';
  EXPECT_EQ(d7, c.d7);
  EXPECT_EQ(state().drive.spindle_bits, c.spindle_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeySpindle,
    testing::Values(
        SpindleCase{"DrawingBelowIdle", 0, false, true, 0.5, '1', 0, "11111", 0x80},
        // The position before each step counts: level with z_idle, then below it.
        SpindleCase{"DrawingAtIdleExactly", 0, false, true, 1, '1', 0x80, "01111", 0x80},
        SpindleCase{"DrawingAboveIdle", 0, false, true, 2, '7', 0x80, "00000", 0},
        SpindleCase{"DrawingWithTheSpindleSwitch", 0, true, false, 2, '6', 0x80, "00000", 0},
        SpindleCase{"DrillingZ", 1, false, true, 5, '7', 0, "11111", 0x80},
        SpindleCase{"DrillingXY", 1, false, true, 0, '8', 0x80, "00000", 0},
        SpindleCase{"DrillingWithoutAutomatic", 1, true, false, 5, '8', 0x80, "11111", 0x80},
        SpindleCase{"NoProgramKind", -1, false, true, 0, '1', 0, "00000", 0},
        SpindleCase{"NeitherBox", 0, false, false, 0, '1', 0, "00000", 0}),
    CaseName());

// --- Step/Dir mode ------------------------------------------------------------------------------

class KeyStepDirTest : public KeyJogTest {
 protected:
  // The simulator's mode and the form's box must agree, or the bytes would be read by the rules of
  // the other mode.
  KeyStepDirTest() : KeyJogTest(manual_options("[sim]\nmode=stepdir\n")) {
    form().CheckBox20->SetChecked(true);
    form().off_dv_ru->SetChecked(false);
  }
};

TEST_F(KeyStepDirTest, StepsWithoutTheControlRegisterSpindle) {
  form().CheckBox10->SetChecked(true);  // the sample settings put it on the control register
  program.clear_port_log();
  // Each step takes four bytes here: direction, direction with step (16 + 8 = 24), direction
  // alone, then zero. Five steps make twenty.
  form().KeyPress('6');
  // X: step D3 (8), direction D4 (16).
  EXPECT_EQ(data_writes(),
            (Bytes{16, 24, 16, 0, 16, 24, 16, 0, 16, 24, 16, 0, 16, 24, 16, 0, 16, 24, 16, 0}));
  EXPECT_TRUE(program.writes(LptCode2 | RegControl).empty());
  EXPECT_EQ(moved(Axis::X), 5);
  EXPECT_EQ(state().drive.last_motor_pattern, 8);
}

// The order is the reverse of the winding mode's: the delay runs first and the limit test after
// it, so last_tick moves on although no byte is written.
TEST_F(KeyStepDirTest, HeldStepHasWaitedItsDelay) {
  form().CheckBox18->SetChecked(true);
  sim().force_switch(Switch::XHome, true);
  const std::int64_t last_tick = state().stepping.last_tick;
  form().KeyPress('4');
  EXPECT_TRUE(data_writes().empty());
  EXPECT_GT(state().stepping.last_tick, last_tick);
}

// --- repeated keys and refused keys -------------------------------------------------------------

TEST_F(KeyJogTest, KeysArrivingDuringAKeyAreDropped) {
  // Both callbacks press a key from inside the running KeyPress. Such keys are dropped, not
  // queued: a queued '6' would bring X to 10 and a queued '8' would move Y.
  program.after_writes(3, [&] { form().KeyPress('6'); });
  program.after_writes(15, [&] { form().KeyPress('8'); });  // during the motors-off delay
  form().KeyPress('6');
  EXPECT_EQ(moved_xyz(), (XYZ{5, 0, 0}));

  form().KeyPress('8');  // the next key after the jog is taken again
  EXPECT_EQ(moved_xyz(), (XYZ{5, 5, 0}));
}

TEST_F(KeyJogTest, KeyWithoutStepsPerMmIsRefusedAndKeepsTheFlag) {
  // Zero needs a refusal of its own: the step count would still come to 0 + 1 = 1, and the
  // coordinate would then change by 1 / 0.
  state().axes.steps_per_mm[kAxisY] = 0;
  // Both values are tried, because a refusal must neither set the flag nor clear it.
  for (int flag : {0, 1}) {
    state().flags.stop_flag = static_cast<std::uint8_t>(flag);
    program.clear_port_log();
    form().KeyPress('8');
    // Unlike a key held by a switch, a refused key still switches the motors off.
    EXPECT_EQ(data_writes(), kMotorsOff);
    EXPECT_EQ(state().axes.cur_y, 0);
    EXPECT_EQ(state().flags.stop_flag, flag);
  }
  EXPECT_EQ(moved_xyz(), (XYZ{0, 0, 0}));
  ASSERT_EQ(program.dialogs().messages.size(), 2u);  // once per key
  EXPECT_EQ(program.dialogs().messages[0].text,
            "Ось Y: перемещение отменено, число шагов на мм равно 0");
}

}  // namespace
}  // namespace manual_test

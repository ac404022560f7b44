// lpt_out and the step delay at the port: the bytes of a step in both drive modes, the phase
// walk, backlash, the stop flag, the limit switches, the step period and the refused moves.
#include <gtest/gtest.h>

#include "stepping_fixture.h"
#include "views/stopyn.h"

namespace stepping_test {
namespace {

using driver::Axis;
using driver::Switch;
using Bytes = std::vector<std::uint8_t>;

// --- bytes of one step, latched phase mode ------------------------------------------------------

struct PhaseStepCase {
  const char* name;
  int axis;
  std::int32_t start_index;
  bool full_step;
  std::int32_t steps;
  std::int32_t spindle_bits;
  Bytes bytes;
  std::int32_t end_index;
};

class PhaseStepBytes : public MachineTest, public testing::WithParamInterface<PhaseStepCase> {};

TEST_P(PhaseStepBytes, WritesPatternStrobePattern) {
  const PhaseStepCase& c = GetParam();
  form().CheckBox12->SetChecked(c.full_step);
  state().drive.phase_index[c.axis] = c.start_index;
  state().drive.spindle_bits = c.spindle_bits;
  program.clear_port_log();

  form().lpt_out(c.axis, c.steps, kFast);

  EXPECT_EQ(data_writes(), c.bytes);
  EXPECT_EQ(state().drive.phase_index[c.axis], c.end_index);
  EXPECT_EQ(state().drive.last_motor_pattern, phase_table[c.end_index]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseStepBytes,
    testing::Values(
        PhaseStepCase{"HalfStepForward", kAxisX, 1, false, +1, 0, {3, 19, 3}, 2},
        PhaseStepCase{"SpindleBitAdded", kAxisX, 1, false, +1, 0x80, {131, 147, 131}, 2},
        PhaseStepCase{"FullStepForward", kAxisX, 1, true, +1, 0, {2, 18, 2}, 3},
        PhaseStepCase{"FullStepFromEvenIndex", kAxisY, 4, true, -1, 0, {8, 40, 8}, 7},
        PhaseStepCase{"HalfStepWrapsAbove8", kAxisZ, 8, false, +1, 0, {1, 65, 1}, 1},
        PhaseStepCase{"HalfStepWrapsBelow1", kAxisX, 1, false, -1, 0, {9, 25, 9}, 8},
        // Sums, not ors: a spindle bit equal to the strobe carries into D5.
        PhaseStepCase{"BitsAreAddedNotOred", kAxisX, 1, false, +1, 16, {19, 35, 19}, 2},
        PhaseStepCase{"CarryOutOfD7Dropped", kAxisX, 1, false, +1, 0xF0, {0xF3, 3, 0xF3}, 2}),
    CaseName());

// --- the phase walk and the machine it drives ----------------------------------------------------

struct PhaseWalkCase {
  const char* name;
  bool full_step;
  std::int32_t start_index;
  std::int32_t steps;
  Bytes patterns;                 // latched at each strobe
  std::vector<std::string> path;  // what the machine did
};

class PhaseWalk : public MachineTest, public testing::WithParamInterface<PhaseWalkCase> {};

TEST_P(PhaseWalk, LatchesTheSequenceTheMachineFollows) {
  const PhaseWalkCase& c = GetParam();
  form().CheckBox12->SetChecked(c.full_step);
  state().drive.phase_index[kAxisX] = c.start_index;
  // Turn the rotor (at pattern 1 when powered on) to the pattern of the start index.
  form().lpt_out(kAxisX, 1, kFast);
  form().lpt_out(kAxisX, -1, kFast);
  state().stepping.last_dir[kAxisX] = 1;
  state().drive.phase_index[kAxisX] = c.start_index;
  sim().clear_record();
  program.clear_port_log();

  form().lpt_out(kAxisX, c.steps, kFast);

  const Bytes writes = data_writes();
  Bytes patterns;
  for (std::size_t i = 1; i < writes.size(); i += 3) patterns.push_back(writes[i] & 0x0F);
  EXPECT_EQ(patterns, c.patterns);
  EXPECT_EQ(machine_path(sim()), c.path);
  EXPECT_EQ(sim().lost_steps(Axis::X), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseWalk,
    testing::Values(
        PhaseWalkCase{"HalfForwardAcross8", false, 7, 3, {9, 1, 3}, {"X+", "X+", "X+"}},
        PhaseWalkCase{"HalfBackwardAcross1", false, 2, -3, {1, 9, 8}, {"X-", "X-", "X-"}},
        PhaseWalkCase{"FullForward", true, 1, 4, {2, 4, 8, 1}, {"X+2", "X+2", "X+2", "X+2"}},
        PhaseWalkCase{"FullBackward", true, 1, -4, {8, 4, 2, 1}, {"X-2", "X-2", "X-2", "X-2"}}),
    CaseName());

TEST_F(MachineTest, WrapBelow1TakesTheFullStepBoxAsItIsThen) {
  state().drive.phase_index[kAxisX] = 2;
  // Checked after the first step: the click sets every index to 1, the move keeps half steps.
  program.after_writes(3, [&] { form().CheckBox12->SetChecked(true); });
  form().lpt_out(kAxisX, -3, kFast);
  // Indices 1, then 0 wrapped to 7 (not 8), then 6.
  EXPECT_EQ(data_writes(), (Bytes{1, 17, 1, 8, 24, 8, 12, 28, 12}));
  EXPECT_EQ(state().drive.phase_index[kAxisX], 6);
  EXPECT_EQ(state().drive.last_motor_pattern, 12);
}

TEST_F(MachineTest, FullStepOnAnEvenIndexFirstGoesToIndex1) {
  form().CheckBox12->SetChecked(true);
  state().drive.phase_index[kAxisX] = 4;
  form().lpt_out(kAxisX, 2, kFast);
  EXPECT_EQ(data_writes(), (Bytes{2, 18, 2, 4, 20, 4}));  // indices 3 and 5
}

TEST_F(MachineTest, PositionAndMachineAgreeStepByStep) {
  form().lpt_out(kAxisX, 300, kFast);
  form().lpt_out(kAxisY, -7, kFast);
  form().lpt_out(kAxisZ, 64, kFast);
  EXPECT_EQ(state().axes.cur_x, 300 * kMmPerStep);
  EXPECT_EQ(state().axes.cur_y, -7 * kMmPerStep);
  EXPECT_EQ(state().axes.cur_z, 64 * kMmPerStep);
  EXPECT_EQ(moved(Axis::X), 300);
  EXPECT_EQ(moved(Axis::Y), -7);
  EXPECT_EQ(moved(Axis::Z), 64);
  EXPECT_EQ(sim().lost_steps(Axis::X) + sim().lost_steps(Axis::Y) + sim().lost_steps(Axis::Z), 0);
  EXPECT_EQ(form().Gauge1->Progress(), 100);
}

TEST_F(MachineTest, NegativeStepsPerMmReversesTheMotorNotTheCoordinate) {
  state().axes.steps_per_mm[kAxisX] = -kStepsPerMm;
  form().lpt_out(kAxisX, -10, kFast);  // a caller's +10 / 512 mm
  EXPECT_EQ(moved(Axis::X), -10);
  EXPECT_EQ(state().axes.cur_x, 10 * kMmPerStep);
}

TEST_F(MachineTest, PortIsChosenAnewForEveryByte) {
  program.after_writes(2, [&] { form().ComboBox1->SetText("$278"); });
  // The change arrives at the next dispatch: within the second step, before its bytes.
  form().lpt_out(kAxisX, 2, kFast);
  EXPECT_EQ(data_writes(), (Bytes{3, 19, 3}));
  EXPECT_EQ(program.writes(LptCode3 | RegData), (Bytes{2, 18, 2}));
}

// --- Step/Dir mode ------------------------------------------------------------------------------

TEST_F(StepDirTest, PositiveStepRaisesDirectionAroundThePulse) {
  // The sample settings wire X to step D3 (8) and direction D4 (16).
  form().lpt_out(kAxisX, 2, kFast);
  EXPECT_EQ(data_writes(), (Bytes{16, 24, 16, 0, 16, 24, 16, 0}));
  EXPECT_EQ(state().drive.last_motor_pattern, 8);
  EXPECT_EQ(moved(Axis::X), 2);
  EXPECT_EQ(state().axes.cur_x, 2 * kMmPerStep);
}

TEST_F(StepDirTest, NegativeStepLeavesDirectionLow) {
  form().lpt_out(kAxisY, -1, kFast);  // Y: step D1 (2), direction D2 (4)
  EXPECT_EQ(data_writes(), (Bytes{0, 2, 0, 0}));
  EXPECT_EQ(moved(Axis::Y), -1);
}

TEST_F(StepDirTest, SpindleDataBitIsAddedToEveryByte) {
  state().drive.spindle_bits = 0x40;
  form().lpt_out(kAxisZ, 1, kFast);  // Z: step D7 (128), direction D0 (1)
  EXPECT_EQ(data_writes(), (Bytes{0x41, 0xC1, 0x41, 0x40}));
}

TEST_F(StepDirTest, SpindleOnControlRegisterIsRenewedBeforeEveryStep) {
  form().CheckBox10->SetChecked(true);  // on the control register: spindle_pin_mask -1
  program.clear_port_log();
  form().lpt_out(kAxisX, 2, kFast);
  std::vector<std::uint8_t> codes;
  for (const harness::PortAccess& access : program.port_log()) {
    if (access.write) codes.push_back(access.code);
  }
  const std::uint8_t c = LptCode2 | RegControl;
  const std::uint8_t d = LptCode2 | RegData;
  EXPECT_EQ(codes, (Bytes{c, d, d, d, d, c, d, d, d, d}));
  EXPECT_EQ(program.writes(c), (Bytes{1, 1}));
}

TEST_F(StepDirTest, HeldStepWritesNeitherControlNorDataBytes) {
  form().CheckBox18->SetChecked(true);
  state().drive.spindle_pin_mask = -1;
  state().drive.spindle_on = 1;
  program.clear_port_log();
  // The max switch closes after the first step: the second step is held.
  program.after_writes(4, [&] { sim().force_switch(Switch::Max, true); });
  form().lpt_out(kAxisX, 3, kFast);
  std::vector<std::uint8_t> codes;
  for (const harness::PortAccess& access : program.port_log()) {
    if (access.write) codes.push_back(access.code);
  }
  const std::uint8_t c = LptCode2 | RegControl;
  const std::uint8_t d = LptCode2 | RegData;
  EXPECT_EQ(codes, (Bytes{c, d, d, d, d}));
  EXPECT_EQ(moved(Axis::X), 1);
  EXPECT_EQ(state().axes.cur_x, 1 * kMmPerStep);
}

TEST_F(StepDirTest, SpindleOffWritesNoControlRegister) {
  form().lpt_out(kAxisX, 2, kFast);
  EXPECT_TRUE(program.writes(LptCode2 | RegControl).empty());
}

// --- backlash -----------------------------------------------------------------------------------

class BacklashTest : public MachineTest {
 protected:
  BacklashTest() { state().axes.backlash_mm[kAxisX] = 20 * kMmPerStep; }
};

TEST_F(BacklashTest, DirectionChangeAddsStepsAndTakesThemOffThePosition) {
  form().lpt_out(kAxisX, -100, kFast);
  EXPECT_EQ(moved(Axis::X), -120);
  EXPECT_EQ(state().axes.cur_x, -100 * kMmPerStep);
  EXPECT_EQ(state().stepping.last_dir[kAxisX], -1);
  EXPECT_EQ(state().stepping.backlash_steps, 20);

  form().lpt_out(kAxisX, -100, kFast);  // same direction: no backlash
  EXPECT_EQ(moved(Axis::X), -220);
  EXPECT_EQ(state().axes.cur_x, -200 * kMmPerStep);

  form().lpt_out(kAxisX, 200, kFast);  // back: the machine and the position meet again
  EXPECT_EQ(moved(Axis::X), 0);
  EXPECT_EQ(state().axes.cur_x, 0);
  EXPECT_EQ(state().stepping.last_dir[kAxisX], 1);
}

TEST_F(BacklashTest, BacklashOf005MmAt400StepsPerMm) {
  state().axes.steps_per_mm[kAxisX] = 400;
  state().axes.backlash_mm[kAxisX] = 0.05;
  form().lpt_out(kAxisX, -100, kFast);
  EXPECT_EQ(moved(Axis::X), -120);
  EXPECT_NEAR(state().axes.cur_x, -0.25, 1e-12);
  form().lpt_out(kAxisX, -100, kFast);
  EXPECT_EQ(moved(Axis::X), -220);
}

TEST_F(BacklashTest, StopEndsTheMoveAtTheStepInProgressAndStillCorrects) {
  // The click arrives with the dispatch before step 10; that step is still made.
  program.after_writes(27, [&] { form().B_stop->Click(); });
  form().lpt_out(kAxisX, -100, kFast);
  EXPECT_EQ(data_writes().size(), 30u);
  EXPECT_EQ(moved(Axis::X), -10);
  EXPECT_EQ(state().axes.cur_x, 10 * kMmPerStep);  // -10 steps, +20 backlash steps taken off
  EXPECT_EQ(state().stepping.last_dir[kAxisX], -1);
  EXPECT_EQ(state().flags.stop_flag, 1);
  EXPECT_EQ(form().Gauge1->Progress(), 10 * 100 / 120);
}

TEST_F(BacklashTest, LimitAbortKeepsTheDirectionSoBacklashComesAgain) {
  form().CheckBox18->SetChecked(true);
  program.after_writes(3, [&] { sim().force_switch(Switch::XHome, true); });
  form().lpt_out(kAxisX, -10, kFast);
  EXPECT_EQ(moved(Axis::X), -1);
  EXPECT_EQ(state().axes.cur_x, -1 * kMmPerStep);  // no correction
  EXPECT_EQ(state().stepping.last_dir[kAxisX], 1);

  sim().force_switch(Switch::XHome, std::nullopt);
  program.clear_port_log();
  form().lpt_out(kAxisX, -10, kFast);
  EXPECT_EQ(data_writes().size(), 3u * 30u);
  EXPECT_EQ(state().axes.cur_x, -11 * kMmPerStep);
  EXPECT_EQ(state().stepping.last_dir[kAxisX], -1);
}

TEST_F(MachineTest, NestedReverseMoveDecidesTheOuterMovesCorrection) {
  state().axes.backlash_mm[kAxisX] = 2 * kMmPerStep;
  // Before the third of five steps up, one step down: 2 backlash steps and last_dir -1. The
  // outer move added none, yet its end sees the change and takes the nested move's 2 off.
  program.after_writes(6, [&] { form().lpt_out(kAxisX, -1, kFast); });
  form().lpt_out(kAxisX, 5, kFast);
  EXPECT_EQ(machine_path(sim()),
            (std::vector<std::string>{"X+", "X+", "X-", "X-", "X-", "X+", "X+", "X+"}));
  EXPECT_EQ(moved(Axis::X), 2);
  EXPECT_EQ(state().axes.cur_x, 2 * kMmPerStep);  // +5, then -3 + 2 nested, then -2
  EXPECT_EQ(state().stepping.last_dir[kAxisX], 1);
  EXPECT_EQ(state().stepping.backlash_steps, 2);
}

// --- stop flag ----------------------------------------------------------------------------------

TEST_F(MachineTest, StopFlagAtEntryChangesNothing) {
  state().flags.stop_flag = 1;
  state().stepping.last_dir[kAxisX] = -1;
  form().lpt_out(kAxisX, 5, kFast);
  EXPECT_TRUE(program.port_log().empty());
  EXPECT_EQ(state().axes.cur_x, 0);
  EXPECT_EQ(state().stepping.last_dir[kAxisX], -1);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

TEST_F(MachineTest, ZeroStepsChangeNothing) {
  state().stepping.last_dir[kAxisX] = -1;
  state().axes.backlash_mm[kAxisX] = 1;
  form().lpt_out(kAxisX, 0, kFast);
  EXPECT_TRUE(program.port_log().empty());
  EXPECT_EQ(state().stepping.last_dir[kAxisX], -1);
}

// --- limit switches -----------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  int axis;
  double steps_per_mm;
  std::int32_t steps;
  Switch closed;
  bool tests_on;
  bool held;
};

class LimitTest : public MachineTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, SwitchAheadHoldsTheStep) {
  const LimitCase& c = GetParam();
  form().CheckBox18->SetChecked(c.tests_on);
  state().axes.steps_per_mm[c.axis] = c.steps_per_mm;
  sim().force_switch(c.closed, true);
  const std::int32_t index = state().drive.phase_index[c.axis];

  form().lpt_out(c.axis, c.steps, kFast);

  const auto axis = static_cast<Axis>(c.axis - 1);
  if (c.held) {
    EXPECT_TRUE(data_writes().empty());
    EXPECT_EQ(moved(axis), 0);
    EXPECT_EQ(state().axes.position(c.axis), 0);
    EXPECT_EQ(state().drive.phase_index[c.axis], index);  // the pattern on the windings
    EXPECT_EQ(form().Gauge1->Progress(), 100 / (c.steps > 0 ? c.steps : -c.steps));
  } else {
    EXPECT_EQ(data_writes().size(),
              3u * static_cast<std::size_t>(c.steps > 0 ? c.steps : -c.steps));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitTest,
    testing::Values(LimitCase{"XHomeHoldsXDown", kAxisX, 512, -4, Switch::XHome, true, true},
                    LimitCase{"XHomeLetsXUp", kAxisX, 512, 4, Switch::XHome, true, false},
                    LimitCase{"MaxHoldsXUp", kAxisX, 512, 4, Switch::Max, true, true},
                    LimitCase{"MaxLetsXDown", kAxisX, 512, -4, Switch::Max, true, false},
                    LimitCase{"YHomeHoldsYDown", kAxisY, 512, -4, Switch::YHome, true, true},
                    LimitCase{"ZHomeHoldsZDown", kAxisZ, 512, -4, Switch::ZHome, true, true},
                    LimitCase{"MaxHoldsZUp", kAxisZ, 512, 4, Switch::Max, true, true},
                    LimitCase{"XHomeLetsZDown", kAxisZ, 512, -4, Switch::XHome, true, false},
                    // The coordinate's direction chooses the switch, not the motor's.
                    LimitCase{"ReversedMotorTestsHome", kAxisX, -512, 4, Switch::XHome, true, true},
                    LimitCase{"TestsOffIgnoresSwitches", kAxisX, 512, -4, Switch::XHome, false,
                              false}),
    CaseName());

TEST_F(MachineTest, SwitchClosingDuringAMoveEndsItAtThatStep) {
  form().CheckBox18->SetChecked(true);
  program.after_writes(12, [&] { sim().force_switch(Switch::Max, true); });
  form().lpt_out(kAxisX, 10, kFast);
  EXPECT_EQ(data_writes().size(), 12u);
  EXPECT_EQ(moved(Axis::X), 4);
  EXPECT_EQ(state().axes.cur_x, 4 * kMmPerStep);
  EXPECT_EQ(state().drive.phase_index[kAxisX], 5);  // 1 + 4 written; the held step kept it
  EXPECT_EQ(form().Gauge1->Progress(), 50);
}

// A step held by a switch leaves the phase at the pattern on the windings, so the next move, the
// other way, starts one phase increment from it and the rotor follows every one of its steps.
struct HeldPhaseCase {
  const char* name;
  bool full_step;
  int axis;
  Switch closed;
  std::int32_t toward;            // steps of the move held at its third step
  std::vector<std::string> back;  // what the machine does for -toward / 2 steps afterwards
};

class HeldStepPhase : public MachineTest, public testing::WithParamInterface<HeldPhaseCase> {};

TEST_P(HeldStepPhase, NextMoveTheOtherWayLosesNoStep) {
  const HeldPhaseCase& c = GetParam();
  form().CheckBox18->SetChecked(true);
  form().CheckBox12->SetChecked(c.full_step);
  state().axes.backlash_mm[c.axis] = 0;
  program.after_writes(6, [&] { sim().force_switch(c.closed, true); });
  form().lpt_out(c.axis, c.toward, kFast);
  ASSERT_EQ(data_writes().size(), 6u);  // two steps, the third held
  sim().force_switch(c.closed, std::nullopt);
  sim().clear_record();

  form().lpt_out(c.axis, -c.toward / 2, kFast);

  EXPECT_EQ(machine_path(sim()), c.back);
  EXPECT_EQ(sim().lost_steps(static_cast<Axis>(c.axis - 1)), 0);
  EXPECT_EQ(sim().latched_pattern(static_cast<Axis>(c.axis - 1)),
            phase_table[state().drive.phase_index[c.axis]]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldStepPhase,
    testing::Values(
        HeldPhaseCase{"HalfStepAtHome", false, kAxisX, Switch::XHome, -8, {"X+", "X+", "X+", "X+"}},
        HeldPhaseCase{"HalfStepAtMax", false, kAxisY, Switch::Max, 8, {"Y-", "Y-", "Y-", "Y-"}},
        HeldPhaseCase{"FullStepAtHome", true, kAxisZ, Switch::ZHome, -6, {"Z+2", "Z+2", "Z+2"}},
        HeldPhaseCase{"FullStepAtMax", true, kAxisX, Switch::Max, 6, {"X-2", "X-2", "X-2"}}),
    CaseName());

// --- step delay ---------------------------------------------------------------------------------

TEST_F(MachineTest, StepsComeOnePeriodApart) {
  form().lpt_out(kAxisX, 1, kFast);
  form().lpt_out(kAxisY, 1, kFast);  // one clock for every axis
  form().lpt_out(kAxisX, 8, kFast);
  const std::vector<std::int64_t> times = step_times_ns(sim());
  ASSERT_EQ(times.size(), 10u);
  const std::int64_t period_ns = kFastPeriodTicks * 1000;
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_EQ(times[i] - times[i - 1], period_ns) << "step " << i;
  }
}

TEST_F(MachineTest, LateStepIsNotDelayedAndLostTimeIsNotMadeUp) {
  form().lpt_out(kAxisX, 1, kFast);
  program.counter().advance(10 * kFastPeriodTicks);
  const std::int64_t late = program.counter().now();
  form().lpt_out(kAxisX, 2, kFast);
  const std::vector<std::int64_t> times = step_times_ns(sim());
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[1], (late + 1) * 1000);  // one poll
  EXPECT_EQ(times[2] - times[1], kFastPeriodTicks * 1000);
}

TEST_F(MachineTest, NegativeSpeedStepsAsFastAsTheLoopRuns) {
  form().lpt_out(kAxisX, 5, -1);
  const std::vector<std::int64_t> times = step_times_ns(sim());
  ASSERT_EQ(times.size(), 5u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 1000);
}

TEST_F(MachineTest, NestedMoveSharesTheClockAndThePhases) {
  // A click during the third X step starts two Y steps and two X steps inside it.
  program.after_writes(6, [&] {
    form().lpt_out(kAxisY, 2, kFast);
    form().lpt_out(kAxisX, 2, kFast);
  });
  form().lpt_out(kAxisX, 5, kFast);
  EXPECT_EQ(machine_path(sim()),
            (std::vector<std::string>{"X+", "X+", "Y+", "Y+", "X+", "X+", "X+", "X+", "X+"}));
  EXPECT_EQ(sim().lost_steps(Axis::X), 0);
  EXPECT_EQ(state().drive.phase_index[kAxisX], 8);
  EXPECT_EQ(state().axes.cur_x, 7 * kMmPerStep);
  const std::vector<std::int64_t> times = step_times_ns(sim());
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_EQ(times[i] - times[i - 1], kFastPeriodTicks * 1000) << "step " << i;
  }
}

TEST_F(MachineTest, NestedMoveInsideAStepDelayShiftsTheOuterStep) {
  // The click arrives while the third X step waits: that step comes one period after the
  // nested move's last step.
  program.after_writes(6,
                       [&] { harness::Program::post([&] { form().lpt_out(kAxisY, 2, kFast); }); });
  form().lpt_out(kAxisX, 5, kFast);
  EXPECT_EQ(machine_path(sim()),
            (std::vector<std::string>{"X+", "X+", "Y+", "Y+", "X+", "X+", "X+"}));
  const std::vector<std::int64_t> times = step_times_ns(sim());
  ASSERT_EQ(times.size(), 7u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_EQ(times[i] - times[i - 1], kFastPeriodTicks * 1000) << "step " << i;
  }
}

// --- motors off ---------------------------------------------------------------------------------

TEST_F(MachineTest, MotorsOffWaitsThePeriodOfXAtSpeed06ThenClearsEveryOutput) {
  state().drive.spindle_bits = 0x80;
  form().lpt_out(kAxisX, 1, kFast);
  const std::int64_t step_tick = state().stepping.last_tick;
  program.clear_port_log();
  form().motors_off();
  EXPECT_EQ(data_writes(), (Bytes{0x00, 0x70, 0x00}));
  EXPECT_EQ(state().stepping.last_tick - step_tick, 5859);  // 3 s / 512 = 5859.375 ticks
  EXPECT_EQ(sim().latched_pattern(Axis::X), 0);
  EXPECT_FALSE(sim().spindle_on());

  program.clear_port_log();
  form().lpt_out(kAxisX, 1, kFast);  // the spindle comes back with the next step
  EXPECT_EQ(data_writes(), (Bytes{0x82, 0x92, 0x82}));
  EXPECT_EQ(state().drive.last_motor_pattern, 2);
}

TEST_F(MachineTest, MotorsOffWithoutStepsPerMmStillSwitchesOff) {
  state().axes.steps_per_mm[kAxisX] = 0;
  form().motors_off();
  EXPECT_EQ(data_writes(), (Bytes{0x00, 0x70, 0x00}));
}

// --- moves without a step period ----------------------------------------------------------------

struct RefusalCase {
  const char* name;
  double steps_per_mm;
  double speed;
  const char* message;
};

class RefusedMove : public MachineTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedMove, MakesNoStepAndTellsTheOperatorOnce) {
  const RefusalCase& c = GetParam();
  state().axes.steps_per_mm[kAxisY] = c.steps_per_mm;
  state().stepping.last_dir[kAxisY] = -1;
  state().axes.backlash_mm[kAxisY] = 1;

  form().lpt_out(kAxisY, 10, c.speed);
  form().lpt_out(kAxisY, 10, c.speed);  // the same command goes on: no second message

  EXPECT_TRUE(program.port_log().empty());
  EXPECT_EQ(state().axes.cur_y, 0);
  EXPECT_EQ(state().stepping.last_dir[kAxisY], -1);
  EXPECT_EQ(state().flags.stop_flag, 1);  // the rest of the command makes no motion
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, c.message);

  state().flags.stop_flag = 0;  // as the command's end clears it
  form().lpt_out(kAxisY, 10, c.speed);
  EXPECT_EQ(program.dialogs().messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMove,
    testing::Values(RefusalCase{"NoStepsPerMm", 0, kFast,
                                "Ось Y: перемещение отменено, число шагов на мм равно 0"},
                    RefusalCase{"ZeroSpeed", kStepsPerMm, 0,
                                "Ось Y: перемещение отменено, скорость равна 0"}),
    CaseName());

TEST_F(MachineTest, RefusedStraightMoveTellsOncePerCommand) {
  form().move_to_xy(1, 1, 0);
  EXPECT_TRUE(data_writes().empty());
  EXPECT_EQ(program.dialogs().messages.size(), 1u);
}

}  // namespace
}  // namespace stepping_test

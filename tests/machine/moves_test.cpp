// Coordinated moves on the simulated machine: the proportional step pattern, the step counts,
// the motors-off option, stops, limit switches, nesting and the automatic spindle of down_up.
#include <gtest/gtest.h>

#include "app/number_text.h"
#include "stepping_fixture.h"

namespace stepping_test {
namespace {

using driver::Axis;
using driver::Switch;
using Bytes = std::vector<std::uint8_t>;
using Path = std::vector<std::string>;

const Bytes kMotorsOff = {0x00, 0x70, 0x00};

bool ends_with_motors_off(const Bytes& writes) {
  return writes.size() >= 3 && Bytes(writes.end() - 3, writes.end()) == kMotorsOff;
}

// --- step pattern -------------------------------------------------------------------------------

struct PatternCase {
  const char* name;
  std::array<std::int32_t, 3> steps;  // X, Y, Z of the target, from 0
  bool with_z;                        // move_to_xyz, else move_to_xy
  Path path;
};

class StepPattern : public MachineTest, public testing::WithParamInterface<PatternCase> {};

TEST_P(StepPattern, FollowsTheRoundedShares) {
  const PatternCase& c = GetParam();
  const double x = c.steps[0] * kMmPerStep;
  const double y = c.steps[1] * kMmPerStep;
  if (c.with_z) {
    form().move_to_xyz(x, y, c.steps[2] * kMmPerStep, kFast);
  } else {
    form().move_to_xy(x, y, kFast);
  }
  EXPECT_EQ(machine_path(sim()), c.path);
  EXPECT_EQ(state().axes.cur_x, x);
  EXPECT_EQ(state().axes.cur_y, y);
  EXPECT_EQ(moved(Axis::X), c.steps[0]);
  EXPECT_EQ(moved(Axis::Y), c.steps[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepPattern,
    testing::Values(
        PatternCase{"ThreeByTwo", {3, 2, 0}, false, {"X+", "Y+", "X+", "X+", "Y+"}},
        // Y's share 0.5 rounds to 0 and 1.5 to 2: Y steps at iterations 2 and 3.
        PatternCase{"FourByTwo", {4, 2, 0}, false, {"X+", "X+", "Y+", "X+", "Y+", "X+"}},
        PatternCase{"YAlone", {0, 3, 0}, false, {"Y+", "Y+", "Y+"}},
        PatternCase{"NegativeDominant", {-2, 1, 0}, false, {"X-", "X-", "Y+"}},
        PatternCase{"Diagonal", {2, -2, 0}, false, {"X+", "Y-", "X+", "Y-"}},
        PatternCase{"XyzZAtSecondIteration", {2, -2, 1}, true, {"X+", "Y-", "X+", "Y-", "Z+"}},
        PatternCase{"XyzZDominant", {1, 0, 4}, true, {"Z+", "Z+", "X+", "Z+", "Z+"}}),
    CaseName());

// --- step counts --------------------------------------------------------------------------------

struct CountCase {
  const char* name;
  double target_mm;
  std::int32_t steps;
};

class StepCount : public MachineTest, public testing::WithParamInterface<CountCase> {};

TEST_P(StepCount, RoundsHalfStepsToEven) {
  const CountCase& c = GetParam();
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) state().axes.steps_per_mm[axis] = 4;
  form().move_to_xyz(c.target_mm, c.target_mm, c.target_mm, kFast);
  for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) EXPECT_EQ(moved(axis), c.steps);
  EXPECT_EQ(state().axes.cur_x, c.steps / 4.0);
  EXPECT_EQ(state().axes.cur_z, c.steps / 4.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepCount,
                         testing::Values(CountCase{"HalfRoundsDown", 0.125, 0},
                                         CountCase{"OneAndAHalfRoundsUp", 0.375, 2},
                                         CountCase{"TwoAndAHalfRoundsDown", 0.625, 2},
                                         CountCase{"NegativeHalf", -0.375, -2},
                                         CountCase{"BelowHalf", 0.3, 1}),
                         CaseName());

// Decimal values that lie on a half step round as their decimal value does (ties to even),
// whichever way the binary value of the input misses the half: backlash steps (as "cfg.ini"
// gives them), the counts of "Перейти в точку" typed into its boxes, and the shares of the
// proportional loop.
enum class HalfStepUse {
  Backlash,      // X's backlash `x`: one step of X after a change of direction
  GoToPoint,     // X `x` and Y `y` typed into Edit9 and Edit10
  StraightMove,  // move_to_xy(x, y)
};

struct DecimalHalfStepCase {
  const char* name;
  HalfStepUse use;
  double steps_per_mm;
  double x;
  double y;
  Path path;
};

class DecimalHalfSteps : public MachineTest,
                         public testing::WithParamInterface<DecimalHalfStepCase> {};

TEST_P(DecimalHalfSteps, RoundToEven) {
  const DecimalHalfStepCase& c = GetParam();
  state().axes.steps_per_mm[kAxisX] = c.steps_per_mm;
  state().axes.steps_per_mm[kAxisY] = c.steps_per_mm;
  switch (c.use) {
    case HalfStepUse::Backlash:
      state().axes.backlash_mm[kAxisX] = c.x;
      form().lpt_out(kAxisX, -1, kFast);
      break;
    case HalfStepUse::GoToPoint:
      form().Edit9->SetText(fixed_point_text(c.x));
      form().Edit10->SetText(fixed_point_text(c.y));
      form().Edit11->SetText("0");
      form().BitBtn1->Click();
      break;
    case HalfStepUse::StraightMove:
      form().move_to_xy(c.x, c.y, kFast);
      break;
  }
  EXPECT_EQ(machine_path(sim()), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalHalfSteps,
    testing::Values(
        // One step and the backlash: 1.5 -> 2, 0.5 -> 0, 2.5 -> 2.
        DecimalHalfStepCase{"Backlash0075At200", HalfStepUse::Backlash, 200, 0.0075, 0,
                            Path(3, "X-")},
        DecimalHalfStepCase{"Backlash0025At200", HalfStepUse::Backlash, 200, 0.0025, 0,
                            Path(1, "X-")},
        DecimalHalfStepCase{"Backlash0125At200", HalfStepUse::Backlash, 200, 0.0125, 0,
                            Path(3, "X-")},
        DecimalHalfStepCase{"Backlash00375At400", HalfStepUse::Backlash, 400, 0.00375, 0,
                            Path(3, "X-")},
        DecimalHalfStepCase{"Backlash00625At400", HalfStepUse::Backlash, 400, 0.00625, 0,
                            Path(3, "X-")},
        DecimalHalfStepCase{"Backlash00125At400", HalfStepUse::Backlash, 400, 0.00125, 0,
                            Path(1, "X-")},
        // X 0.5 -> 0, Y 1.5 -> 2.
        DecimalHalfStepCase{"GoToPointAt200", HalfStepUse::GoToPoint, 200, 0.0025, 0.0075,
                            Path(2, "Y+")},
        // X 7 of Y 10: X's share at the fifth iteration is 3.5, which gives X's fourth step.
        DecimalHalfStepCase{"ShareAt400",
                            HalfStepUse::StraightMove,
                            400,
                            0.0175,
                            0.025,
                            {"X+", "Y+", "Y+", "X+", "Y+", "X+", "Y+", "X+", "Y+", "Y+", "X+", "Y+",
                             "X+", "Y+", "Y+", "X+", "Y+"}}),
    CaseName());

TEST_F(MachineTest, AxisWithoutStepsPerMmStaysWhileTheOtherMoves) {
  state().axes.steps_per_mm[kAxisX] = 0;
  form().move_to_xy(1, 4 * kMmPerStep, kFast);
  EXPECT_EQ(machine_path(sim()), (Path{"Y+", "Y+", "Y+", "Y+"}));
  EXPECT_EQ(state().axes.cur_x, 0);
  EXPECT_TRUE(program.dialogs().messages.empty());
}

// --- motors off and the stop flag ---------------------------------------------------------------

class MotorsOffMoves : public MachineTest {
 protected:
  MotorsOffMoves() { form().CheckBox16->SetChecked(true); }
};

TEST_F(MotorsOffMoves, FollowAStraightMove) {
  form().move_to_xy(2 * kMmPerStep, kMmPerStep, kFast);
  EXPECT_EQ(data_writes(), (Bytes{3, 19, 3, 2, 18, 2, 3, 35, 3, 0x00, 0x70, 0x00}));
}

TEST_F(MotorsOffMoves, FollowAMoveWithNothingToDo) {
  form().move_to_xyz(0.5 * kMmPerStep, -0.5 * kMmPerStep, 0, kFast);
  EXPECT_EQ(data_writes(), kMotorsOff);
}

TEST_F(MotorsOffMoves, FollowAMoveThatFindsTheStopFlagSet) {
  state().flags.stop_flag = 1;
  form().move_to_xy(1, 1, kFast);
  form().move_to_xyz(1, 1, 1, kFast);
  EXPECT_EQ(data_writes(), (Bytes{0x00, 0x70, 0x00, 0x00, 0x70, 0x00}));
  EXPECT_EQ(state().flags.stop_flag, 1);
}

TEST_F(MotorsOffMoves, DoNotFollowAMoveEndedByAStop) {
  // The click comes with the X step of iteration 3, which is still made; Y's is not.
  program.after_writes(12, [&] { form().B_stop->Click(); });
  form().move_to_xy(5 * kMmPerStep, 5 * kMmPerStep, kFast);
  EXPECT_EQ(machine_path(sim()), (Path{"X+", "Y+", "X+", "Y+", "X+"}));
  EXPECT_EQ(state().axes.cur_x, 3 * kMmPerStep);
  EXPECT_EQ(state().axes.cur_y, 2 * kMmPerStep);
  EXPECT_EQ(data_writes().size(), 15u);
  EXPECT_FALSE(ends_with_motors_off(data_writes()));
}

TEST_F(MotorsOffMoves, ComeBeforeTheZMoveOnly) {
  form().down_up(3 * kMmPerStep, kFast);
  EXPECT_EQ(data_writes(), (Bytes{0x00, 0x70, 0x00, 3, 67, 3, 2, 66, 2, 6, 70, 6}));
}

TEST_F(MotorsOffMoves, ComeBeforeAZMoveToTheHeightAlreadyThere) {
  form().down_up(0, kFast);
  EXPECT_EQ(data_writes(), kMotorsOff);
}

// --- limit switches and nesting -----------------------------------------------------------------

TEST_F(MachineTest, AxisHeldAtItsSwitchStaysWhileTheOtherFinishes) {
  form().CheckBox18->SetChecked(true);
  sim().force_switch(Switch::XHome, true);
  form().move_to_xy(-5 * kMmPerStep, -3 * kMmPerStep, kFast);
  EXPECT_EQ(machine_path(sim()), (Path{"Y-", "Y-", "Y-"}));
  EXPECT_EQ(state().axes.cur_x, 0);
  EXPECT_EQ(state().axes.cur_y, -3 * kMmPerStep);
}

TEST_F(MachineTest, InterruptedMoveCarriesOutTheRestOfItsPlan) {
  // A nested move during the second X step takes Y away; the outer move still makes its X steps.
  program.after_writes(3, [&] { form().move_to_xy(state().axes.cur_x, 2 * kMmPerStep, kFast); });
  form().move_to_xy(4 * kMmPerStep, 0, kFast);
  EXPECT_EQ(machine_path(sim()), (Path{"X+", "Y+", "Y+", "X+", "X+", "X+"}));
  EXPECT_EQ(state().axes.cur_x, 4 * kMmPerStep);
  EXPECT_EQ(state().axes.cur_y, 2 * kMmPerStep);
}

// --- the machine follows the program through direction changes ----------------------------------

TEST_F(MachineTest, MachineAndPositionAgreeAfterBacklashAlongAPath) {
  constexpr std::int32_t kBacklash = 3;
  for (int axis = kAxisX; axis <= kAxisZ; ++axis)
    state().axes.backlash_mm[axis] = kBacklash * kMmPerStep;
  const std::array<std::array<std::int32_t, 3>, 6> corners = {
      {{10, 5, 2}, {3, 12, -4}, {-4, -6, 1}, {7, -2, 1}, {7, 9, -3}, {0, 0, 0}}};
  for (const auto& corner : corners) {
    form().move_to_xyz(corner[0] * kMmPerStep, corner[1] * kMmPerStep, corner[2] * kMmPerStep,
                       kFast);
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
      // The machine has taken up the backlash steps toward negative coordinates, once.
      const std::int64_t taken_up = state().stepping.last_dir[axis] < 0 ? -kBacklash : 0;
      EXPECT_EQ(moved(static_cast<Axis>(axis - 1)),
                static_cast<std::int64_t>(state().axes.position(axis) * kStepsPerMm) + taken_up)
          << "axis " << axis << " at " << corner[0] << "," << corner[1] << "," << corner[2];
      EXPECT_EQ(state().axes.position(axis) * kStepsPerMm, corner[axis - 1]);
    }
  }
  EXPECT_EQ(sim().lost_steps(Axis::X) + sim().lost_steps(Axis::Y) + sim().lost_steps(Axis::Z), 0);
}

// --- down_up and the automatic spindle ----------------------------------------------------------

struct SpindleCase {
  const char* name;
  double z_idle;
  double from_z;
  double to_z;
  std::uint8_t during;  // spindle bits in the step bytes
  std::int32_t after;   // spindle_bits after the move
};

class AutomaticSpindle : public MachineTest, public testing::WithParamInterface<SpindleCase> {};

TEST_P(AutomaticSpindle, FollowsTheHeightWhereEachPartStarts) {
  const SpindleCase& c = GetParam();
  form().CheckBox11->SetChecked(true);
  state().job.z_idle = c.z_idle;
  state().axes.cur_z = c.from_z;
  program.clear_port_log();

  form().down_up(c.to_z, kFast);

  const Bytes writes = data_writes();
  ASSERT_FALSE(writes.empty());
  for (std::uint8_t byte : writes) EXPECT_EQ(byte & 0x80, c.during);
  EXPECT_EQ(state().drive.spindle_bits, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticSpindle,
    testing::Values(SpindleCase{"LoweringFromIdleSwitchesOnAfter", 1, 1, 0, 0, 0x80},
                    SpindleCase{"LiftingFromBelowSwitchesOffAfter", 1, 0, 1, 0x80, 0},
                    SpindleCase{"SameTenthAsIdleCountsAsIdle", 1, 0.96, 1, 0, 0},
                    SpindleCase{"TenthBelowIdleCountsAsBelow", 1, 0.94, 1, 0x80, 0},
                    SpindleCase{"StayingBelowKeepsItOn", 2, 0, 1, 0x80, 0x80}),
    CaseName());

TEST_F(MachineTest, SpindleIsLeftAloneWithoutTheAutomaticOption) {
  state().drive.spindle_bits = 0x80;
  state().job.z_idle = 1;
  form().down_up(2, kFast);
  EXPECT_EQ(state().drive.spindle_bits, 0x80);
}

TEST_F(MachineTest, ZMoveAfterAStopStillSetsTheSpindle) {
  form().CheckBox11->SetChecked(true);
  state().job.z_idle = 1;
  state().axes.cur_z = 2;
  state().flags.stop_flag = 1;
  form().down_up(0, kFast);
  EXPECT_TRUE(data_writes().empty());
  EXPECT_EQ(state().axes.cur_z, 2);
  EXPECT_EQ(state().drive.spindle_bits, 0);
  state().axes.cur_z = 0.5;
  form().down_up(0, kFast);
  EXPECT_EQ(state().drive.spindle_bits, 0x80);
}

struct StepDirSpindleCase {
  const char* name;
  std::int32_t spindle_pin_mask;
  std::int32_t on;
};

class StepDirSpindle : public StepDirTest,
                       public testing::WithParamInterface<StepDirSpindleCase> {};

TEST_P(StepDirSpindle, OnIsTheSpindleDataBit) {
  const StepDirSpindleCase& c = GetParam();
  form().CheckBox11->SetChecked(true);
  state().drive.spindle_pin_mask = c.spindle_pin_mask;
  state().job.z_idle = 1;
  program.clear_port_log();

  form().down_up(-kMmPerStep, kFast);  // below the idle height before and after

  // Z: step D7, direction D0; down leaves the direction low.
  const auto s = static_cast<std::uint8_t>(c.on);
  EXPECT_EQ(data_writes(), (Bytes{s, static_cast<std::uint8_t>(0x80 + s), s, s}));
  EXPECT_EQ(state().drive.spindle_bits, c.on);
  EXPECT_EQ(moved(Axis::Z), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepDirSpindle,
                         testing::Values(StepDirSpindleCase{"DataBit", 4, 4},
                                         StepDirSpindleCase{"ControlRegister", -1, 0}),
                         CaseName());

}  // namespace
}  // namespace stepping_test

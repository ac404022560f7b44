// The manual page's other commands: axis zero, set coordinates, go to point and home.
#include <gtest/gtest.h>

#include <algorithm>

#include "manual_fixture.h"

namespace manual_test {
namespace {

using XYZ = std::array<std::int64_t, 3>;

// --- zero and set coordinates -------------------------------------------------------------------

TEST_F(ManualTest, ZeroButtonsClearOneAxisEachAndTouchNothingElse) {
  state().axes.cur_x = 1.5;
  state().axes.cur_y = 2.5;
  state().axes.cur_z = 3.5;
  // The flag is set so that the last checks can show that zeroing an axis leaves it as it was.
  state().flags.stop_flag = 1;
  // Button6 belongs to Y, Button5 to X and Button7 to Z. X is read while only Y has been cleared,
  // which shows that one button does not reach into another axis.
  form().Button6->Click();
  EXPECT_EQ(state().axes.cur_y, 0);
  EXPECT_EQ(state().axes.cur_x, 1.5);
  form().Button5->Click();
  form().Button7->Click();
  EXPECT_EQ(state().axes.cur_x, 0);
  EXPECT_EQ(state().axes.cur_z, 0);
  EXPECT_EQ(state().flags.stop_flag, 1);
  // Zeroing changes only the program's coordinates. No byte goes to the port, so the machine stays
  // where it is.
  EXPECT_TRUE(program.port_log().empty());
}

TEST_F(ManualTest, SetCoordinatesTakesDotsAndCommas) {
  form().Edit12->SetText("12.5");
  form().Edit13->SetText("-3,25");
  form().Edit14->SetText("7");
  form().Button8->Click();
  EXPECT_EQ(state().axes.cur_x, 12.5);
  EXPECT_EQ(state().axes.cur_y, -3.25);
  EXPECT_EQ(state().axes.cur_z, 7);
  EXPECT_TRUE(program.port_log().empty());
}

// The boxes are read and stored one at a time in the order X, Y, Z. X becomes 1.5, then "abc" ends
// the command with a message, so Y keeps 7 and Z keeps 8 although its own text "2" is valid.
TEST_F(ManualTest, SetCoordinatesStoresTheAxesBeforeABadText) {
  state().axes.cur_y = 7;
  state().axes.cur_z = 8;
  form().Edit12->SetText("1,5");
  form().Edit13->SetText("abc");
  form().Edit14->SetText("2");
  form().Button8->Click();
  EXPECT_EQ(state().axes.cur_x, 1.5);
  EXPECT_EQ(state().axes.cur_y, 7);
  EXPECT_EQ(state().axes.cur_z, 8);
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "'abc' is not a valid floating point value");
}

// --- go to point --------------------------------------------------------------------------------

void type_point(TForm1& form, const char* x, const char* y, const char* z) {
  form.Edit9->SetText(x);
  form.Edit10->SetText(y);
  form.Edit11->SetText(z);
}

// At 400 steps per mm, Z from 0.25 to 0 is 100 steps down, X to 1 is 400 and Y to 0.5 is 200,
// which makes 700 entries in the path.
TEST_F(ManualTest, GoToPointLowersZFirstThenMovesInXY) {
  state().axes.cur_z = 0.25;
  state().flags.stop_flag = 0;
  type_point(form(), "1", "0.5", "0");
  form().BitBtn1->Click();

  EXPECT_EQ(moved_xyz(), (XYZ{400, 200, -100}));
  const std::vector<std::string> path = machine_path(sim());
  ASSERT_EQ(path.size(), 700u);
  // The first 100 entries are all Z- and no later one belongs to Z, so the Z move is over before X
  // or Y starts.
  EXPECT_TRUE(std::all_of(path.begin(), path.begin() + 100, [](auto& s) { return s == "Z-"; }));
  EXPECT_TRUE(std::none_of(path.begin() + 100, path.end(), [](auto& s) { return s[0] == 'Z'; }));
  EXPECT_NEAR(state().axes.cur_x, 1, 1e-9);
  EXPECT_NEAR(state().axes.cur_y, 0.5, 1e-9);
  EXPECT_NEAR(state().axes.cur_z, 0, 1e-9);
  EXPECT_EQ(state().flags.stop_flag, 0);
  // Go to point leaves the motors on whatever off_dv_ru says.
  const Bytes writes = data_writes();
  EXPECT_NE(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
}

struct HereCase {
  const char* name;
  double cur_x;         // the typed point is (10, 0, 0)
  Bytes motors_off_16;  // the writes with CheckBox16 checked
};

class GoToWhereItStands : public ManualTest, public testing::WithParamInterface<HereCase> {};

// move_to_xy is called unless the position equals the typed point exactly; a call with nothing
// to do shows only through the motors-off of CheckBox16.
TEST_P(GoToWhereItStands, MakesNoStepAndClearsTheFlag) {
  const HereCase& c = GetParam();
  state().axes.cur_x = c.cur_x;
  state().flags.stop_flag = 1;
  form().CheckBox16->SetChecked(true);
  type_point(form(), "10", "0", "0");
  form().BitBtn1->Click();
  EXPECT_EQ(machine_path(sim()).size(), 0u);
  EXPECT_EQ(data_writes(), c.motors_off_16);
  EXPECT_EQ(state().flags.stop_flag, 0);
}

// 9.999999999 is 1e-9 mm short of 10, or 4e-7 of a step, which rounds to no step. The two numbers
// still differ, so move_to_xy runs and adds its own three motors-off bytes to those of down_up.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoToWhereItStands,
    testing::Values(HereCase{"Exactly", 10, kMotorsOff},  // only down_up's
                    HereCase{"WithinRounding", 9.999999999, {0x00, 0x70, 0x00, 0x00, 0x70, 0x00}}),
    CaseName());

// All three texts are converted before the first step, so a bad Z also holds back the valid X and
// Y. Set coordinates differs: it keeps what it stored before the bad text. The command ends here
// before it reaches the clearing of the flag.
TEST_F(ManualTest, GoToPointWithABadTextMovesNothingAndKeepsTheFlag) {
  state().flags.stop_flag = 1;
  type_point(form(), "1", "1", "z");
  form().BitBtn1->Click();
  EXPECT_TRUE(program.port_log().empty());
  EXPECT_EQ(state().flags.stop_flag, 1);
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "'z' is not a valid floating point value");
}

// Z already stands at 0, so the 30 writes, three to a step, fall into the XY move. X would need
// 400 steps and ends short of them.
TEST_F(ManualTest, StopDuringGoToPointEndsItAndTheCommandClearsTheFlag) {
  form().off_dv_ru->SetChecked(false);
  type_point(form(), "1", "1", "0");
  program.after_writes(30, [&] { form().B_stop->Click(); });
  form().BitBtn1->Click();
  EXPECT_LT(moved(Axis::X), 400);
  EXPECT_EQ(state().flags.stop_flag, 0);
}

// --- home ---------------------------------------------------------------------------------------

// X 3 mm and Y 2 mm above their home switches: the second X chunk ends at the switch.
constexpr const char* kNearHome = "[sim]\nstart_mm=3,2,5\n";
constexpr const char* kXAtHome = "[sim]\nstart_mm=0,2,5\n";

// Home does nothing unless the limit tests are on, so the constructor checks CheckBox18 for every
// home test. A derived class picks another start position by handing over a different ini text.
class HomeTest : public ManualTest {
 protected:
  explicit HomeTest(const char* lptdrv_ini = kNearHome) : ManualTest(manual_options(lptdrv_ini)) {
    form().CheckBox18->SetChecked(true);
  }
};

// The start 3 mm and 2 mm above the switches gives 1200 steps of X and 800 of Y. Entry 1199 is the
// last X step and entry 1200 the first Y step, so the axes run one after the other.
TEST_F(HomeTest, DrivesXThenYToTheirHomeSwitches) {
  state().flags.stop_flag = 1;  // an earlier STOP does not block home
  form().Button2->Click();

  EXPECT_EQ(sim().position(Axis::X), 0);
  EXPECT_EQ(sim().position(Axis::Y), 0);
  EXPECT_EQ(moved_xyz(), (XYZ{-1200, -800, 0}));
  EXPECT_TRUE(sim().switch_closed(Switch::XHome));
  EXPECT_TRUE(sim().switch_closed(Switch::YHome));
  const std::vector<std::string> path = machine_path(sim());
  ASSERT_EQ(path.size(), 2000u);
  EXPECT_EQ(path[1199], "X-");
  EXPECT_EQ(path[1200], "Y-");
  // The coordinates count the steps; home does not become 0.
  EXPECT_NEAR(state().axes.cur_x, -3, 1e-9);
  EXPECT_NEAR(state().axes.cur_y, -2, 1e-9);
  EXPECT_EQ(state().flags.stop_flag, 0);
  const Bytes writes = data_writes();
  EXPECT_NE(Bytes(writes.end() - 3, writes.end()), kMotorsOff);
}

// Homing ends in the negative direction, so this move reverses X. The backlash is set to 0 because
// the steps added on a reversal would otherwise raise the count above 1000.
TEST_F(HomeTest, NextMoveAwayFromTheSwitchMakesEveryStep) {
  state().axes.backlash_mm[kAxisX] = 0;
  form().Button2->Click();
  ASSERT_TRUE(sim().switch_closed(Switch::XHome));
  sim().clear_record();
  form().lpt_out(kAxisX, 1000, form().speed_ru());
  EXPECT_EQ(sim().position(Axis::X), 1000);
  EXPECT_EQ(sim().lost_steps(Axis::X), 0);
}

// Thirty writes are ten steps, and the eleventh is still made after the click. Home leaves the
// flag at 1, unlike a jog or go to point, which clear it when they end.
TEST_F(HomeTest, StopDuringXSkipsYAndLeavesTheFlagSet) {
  program.after_writes(30, [&] { form().B_stop->Click(); });
  form().Button2->Click();
  EXPECT_EQ(moved(Axis::X), -11);
  EXPECT_EQ(moved(Axis::Y), 0);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

// The command returns before it touches anything: no port write, no message, and even the flag set
// beforehand stays.
TEST_F(HomeTest, DoesNothingWithoutLimitTests) {
  form().CheckBox18->SetChecked(false);
  state().flags.stop_flag = 1;
  form().Button2->Click();
  EXPECT_TRUE(program.port_log().empty());
  EXPECT_EQ(state().flags.stop_flag, 1);
  EXPECT_TRUE(program.dialogs().messages.empty());
}

TEST_F(HomeTest, ReversedMotorRunsItsChunksForwardToTheSwitch) {
  // The program's X coordinate falls while the motor turns forward.
  state().axes.steps_per_mm[kAxisX] = -kStepsPerMm;
  // The motor turns away from the simulated switch at 0 and would not meet it, so the switch is
  // forced closed after 30 writes. That is ten steps with no eleventh, and X falls by 10 * 0.0025
  // = 0.025 mm.
  program.after_writes(30, [&] { sim().force_switch(Switch::XHome, true); });
  form().Button2->Click();
  EXPECT_EQ(moved(Axis::X), 10);
  EXPECT_NEAR(state().axes.cur_x, -10 * kMmPerStep, 1e-12);
  EXPECT_EQ(moved(Axis::Y), -800);
}

// A refused X axis does not count as a stop: one message is shown, and Y still makes its 800
// steps.
TEST_F(HomeTest, AxisWithoutStepsPerMmIsToldAndYStillHomes) {
  state().axes.steps_per_mm[kAxisX] = 0;
  form().Button2->Click();
  EXPECT_EQ(moved_xyz(), (XYZ{0, -800, 0}));
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text,
            "Ось X: перемещение отменено, число шагов на мм равно 0");
  EXPECT_EQ(state().flags.stop_flag, 0);  // the display goes on
}

// Starts with X already on its home switch, while Y is still 2 mm away from its own.
class HomeFromXHome : public HomeTest {
 protected:
  HomeFromXHome() : HomeTest(kXAtHome) {}
};

TEST_F(HomeFromXHome, MakesNoXChunkAndHomesY) {
  form().Button2->Click();
  EXPECT_EQ(moved_xyz(), (XYZ{0, -800, 0}));
}

}  // namespace
}  // namespace manual_test

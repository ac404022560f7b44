// The limit switches of the simulated machine as the status register reports them.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "driver/sim_machine.h"
#include "platform/counter.h"

namespace {

using driver::Axis;
using driver::Register;
using driver::SimConfig;
using driver::SimMachine;
using driver::Switch;

// Checks how axis positions and forced states turn into switch bits of the status byte. The tests
// move an axis or force a switch on one machine, then compare the whole byte, so a wrong change in
// another bit fails too. The last test builds its own machine to check how start places in
// millimetres become whole steps.
class SimSwitchesTest : public testing::Test {
 protected:
  std::uint8_t status() { return sim_.read(Register::Status); }

  // Declared before sim_, because members are built in order and the machine takes the clock in
  // its constructor.
  platform::VirtualCounter clock_;
  SimMachine sim_{SimConfig{}, clock_};  // 400 steps/mm, travel 150, 150, 50 mm, at 5, 5, 5 mm
};

TEST_F(SimSwitchesTest, AllFreeReads0x78) {
  EXPECT_EQ(status(), 0x78);
  for (auto sw : {Switch::XHome, Switch::YHome, Switch::ZHome, Switch::Max}) {
    EXPECT_FALSE(sim_.switch_closed(sw));
  }
}

struct SwitchCase {
  std::string name;
  Axis axis;
  std::int64_t steps;
  std::uint8_t status;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name rather than its raw
// bytes.
void PrintTo(const SwitchCase& row, std::ostream* os) {
  *os << row.name;
}

class SwitchPositionTest : public SimSwitchesTest,
                           public testing::WithParamInterface<SwitchCase> {};

// The other two axes stay at 2000 steps, clear of their switches. Travel counts per axis: Z at 50
// * 400 = 20000 clears bit 4, while X or Y would still be free there.
TEST_P(SwitchPositionTest, PositionClosesTheSwitch) {
  sim_.set_position(GetParam().axis, GetParam().steps);
  EXPECT_EQ(status(), GetParam().status);
}

// Closed X, Z and max pull bits 6, 5, 4 to 0; closed Y sets bit 7 (the port inverts pin 11).
INSTANTIATE_TEST_SUITE_P(Driver, SwitchPositionTest,
                         testing::Values(SwitchCase{"XAtZero", Axis::X, 0, 0x38},
                                         SwitchCase{"XOneStepAboveZero", Axis::X, 1, 0x78},
                                         SwitchCase{"YAtZero", Axis::Y, 0, 0xF8},
                                         SwitchCase{"ZBelowZero", Axis::Z, -40, 0x58},
                                         SwitchCase{"XAtTravel", Axis::X, 150 * 400, 0x68},
                                         SwitchCase{"XOneStepShortOfTravel", Axis::X, 150 * 400 - 1,
                                                    0x78},
                                         SwitchCase{"YBeyondTravel", Axis::Y, 151 * 400, 0x68},
                                         SwitchCase{"ZAtItsOwnTravel", Axis::Z, 50 * 400, 0x68}),
                         test_support::CaseName());

TEST_F(SimSwitchesTest, ForcedSwitchIgnoresThePositionUntilReleased) {
  sim_.force_switch(Switch::YHome, true);
  EXPECT_EQ(status(), 0xF8);
  sim_.set_position(Axis::X, 150 * 400);
  // X at 60000 steps would close the max switch; forcing it open keeps bit 4 set.
  sim_.force_switch(Switch::Max, false);
  EXPECT_EQ(status(), 0xF8);
  // An empty value hands the switch back to the position: Y at 2000 opens its switch, X at its
  // travel closes max.
  sim_.force_switch(Switch::YHome, std::nullopt);
  sim_.force_switch(Switch::Max, std::nullopt);
  EXPECT_EQ(status(), 0x68);
}

TEST(SimStartTest, StartPositionIsRoundedToSteps) {
  SimConfig config;
  config.steps_per_mm = {400, 200, 10};
  config.start_mm = {1.2345, -0.5, 0.04};  // 493.8, -100, 0.4 steps
  platform::VirtualCounter clock;
  SimMachine sim(config, clock);
  EXPECT_EQ(sim.position(Axis::X), 494);
  EXPECT_EQ(sim.position(Axis::Y), -100);
  EXPECT_EQ(sim.position(Axis::Z), 0);
  EXPECT_TRUE(sim.switch_closed(Switch::YHome));
  EXPECT_TRUE(sim.switch_closed(Switch::ZHome));
  // Computed from the whole steps, 494 / 400, not from the configured 1.2345.
  EXPECT_DOUBLE_EQ(sim.position_mm(Axis::X), 1.235);
}

}  // namespace

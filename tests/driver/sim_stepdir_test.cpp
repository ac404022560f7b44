// The simulated machine in Step/Dir mode: step edges, direction bits, wiring, spindle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "driver/sim_machine.h"
#include "platform/counter.h"

namespace {

using driver::Axis;
using driver::Register;
using driver::SimConfig;
using driver::SimMachine;
using driver::SimMode;

// Writes bytes to SimMachine in StepDir mode and checks positions, events and the spindle. When a
// step bit goes from low to high, its axis moves by one: forward if its direction bit is set in
// the same byte, back if it is clear. The fixture uses the default wiring, and the last test sets
// its own bits to show that they come from SimConfig.
SimConfig step_dir_config() {
  SimConfig config;
  config.mode = SimMode::StepDir;
  return config;
}

class SimStepDirTest : public testing::Test {
 protected:
  void write_data(std::initializer_list<std::uint8_t> bytes) {
    // Each byte is a separate write, since the machine finds an edge by comparing one write with
    // the one before.
    for (std::uint8_t byte : bytes) sim_.write(Register::Data, byte);
  }
  std::array<std::int64_t, 3> positions() const {
    return {sim_.position(Axis::X), sim_.position(Axis::Y), sim_.position(Axis::Z)};
  }

  platform::VirtualCounter clock_;
  SimMachine sim_{step_dir_config(), clock_};  // starts at 2000 steps on every axis
};

struct StepCase {
  std::string name;
  std::vector<std::uint8_t> bytes;  // one step as the program writes it: D, St+D, D, 0
  std::array<std::int64_t, 3> position;
};
void PrintTo(const StepCase& row, std::ostream* os) {
  *os << row.name;
}

class StepDirWiringTest : public SimStepDirTest, public testing::WithParamInterface<StepCase> {};

// Default wiring: step bits 8, 2, 128 and direction bits 16, 4, 1 for X, Y, Z.
TEST_P(StepDirWiringTest, OneStepInTheDirectionOfItsDirBit) {
  // For YPositive, 4 sets the direction, 6 adds step bit 2 and moves Y to 2001, and the last two
  // bytes only lower bits.
  for (std::uint8_t byte : GetParam().bytes) sim_.write(Register::Data, byte);
  EXPECT_EQ(positions(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, StepDirWiringTest,
    testing::Values(StepCase{"XPositive", {16, 24, 16, 0}, {2001, 2000, 2000}},
                    StepCase{"XNegative", {0, 8, 0, 0}, {1999, 2000, 2000}},
                    StepCase{"YPositive", {4, 6, 4, 0}, {2000, 2001, 2000}},
                    StepCase{"YNegative", {0, 2, 0, 0}, {2000, 1999, 2000}},
                    StepCase{"ZPositive", {1, 129, 1, 0}, {2000, 2000, 2001}},
                    StepCase{"ZNegative", {0, 128, 0, 0}, {2000, 2000, 1999}},
                    StepCase{"DirBitAloneDoesNotStep", {16, 0, 16, 0}, {2000, 2000, 2000}}),
    test_support::CaseName());

TEST_F(SimStepDirTest, StepsOnlyOnTheRisingEdge) {
  // Step bit 8 rises while direction bit 16 is clear, so X goes back to 1999. The 16 comes while
  // the step bit is still high and changes nothing.
  write_data({8, 8 + 16, 8, 0});  // held high: one step, dir taken at the edge
  EXPECT_EQ(sim_.position(Axis::X), 1999);
  ASSERT_EQ(sim_.events().size(), 1u);
  EXPECT_EQ(sim_.events()[0].dir, -1);
}

TEST_F(SimStepDirTest, SpindleFollowsControlBitZeroByDefault) {
  sim_.write(Register::Control, 0x01);
  EXPECT_TRUE(sim_.spindle_on());
  write_data({0x80});  // D7 is Z's step, not the spindle
  sim_.write(Register::Control, 0x00);
  EXPECT_FALSE(sim_.spindle_on());
  std::string axes;
  for (const auto& event : sim_.events()) axes += event.axis;
  // Both spindle changes leave an S event, in order with the step between them.
  EXPECT_EQ(axes, "SZS");
}

TEST(SimStepDirConfigTest, WiringAndSpindleBitComeFromTheConfig) {
  SimConfig config = step_dir_config();
  config.step_bits = {1, 2, 4};
  config.dir_bits = {8, 16, 32};
  config.spindle_bits = 64;
  platform::VirtualCounter clock;
  SimMachine sim(config, clock);

  // Bit 32 is Z's direction and 64 the spindle. Adding 4 raises Z's step bit for one move forward,
  // and the final 64 leaves only the spindle on.
  for (std::uint8_t byte : std::initializer_list<std::uint8_t>{32 + 64, 4 + 32 + 64, 32 + 64, 64})
    sim.write(Register::Data, byte);
  EXPECT_EQ(sim.position(Axis::Z), 2001);
  EXPECT_TRUE(sim.spindle_on());
  sim.write(Register::Control, 0x01);  // not the spindle in this wiring
  sim.write(Register::Data, 0);
  // The control bit is still set here, so clearing data bit 64 is what turned the spindle off.
  EXPECT_FALSE(sim.spindle_on());
  // X's step bit is also 1, but that byte went to the control register, where it steps nothing.
  EXPECT_EQ(sim.position(Axis::X), 2000);
  EXPECT_EQ(sim.position(Axis::Y), 2000);
}

}  // namespace

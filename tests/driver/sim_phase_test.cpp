// The simulated machine in latched phase mode: strobes, the half-step sequence, lost steps.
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

// Writes bytes to SimMachine and checks positions, events and counters. The low four data bits
// hold a coil pattern, and a rising strobe latches it into one axis. The move is the distance from
// that axis's last pattern in the cycle 1, 3, 2, 6, 4, 12, 8, 9: one or two places either way is a
// step, anything further is a lost step. Every axis starts at pattern 1 and position 2000, and the
// virtual clock supplies the event times.
constexpr std::uint8_t kStrobe[] = {0x10, 0x20, 0x40};  // D4, D5, D6 latch X, Y, Z

class SimPhaseTest : public testing::Test {
 protected:
  // One step as the program writes it: pattern, pattern with strobe, pattern.
  void step(Axis axis, std::uint8_t pattern, std::uint8_t spindle = 0) {
    // The axis value is the index, so kStrobe has to keep the order of the enum.
    const auto strobe = kStrobe[static_cast<int>(axis)];
    sim_.write(Register::Data, static_cast<std::uint8_t>(pattern + spindle));
    // The strobe is low in the writes before and after, so each call makes one rising edge.
    // Pattern 3 on X with spindle 0x80 is sent as 0x83, 0x93, 0x83; leaving the spindle bit out of
    // any of them would switch it off.
    sim_.write(Register::Data, static_cast<std::uint8_t>(pattern + strobe + spindle));
    sim_.write(Register::Data, static_cast<std::uint8_t>(pattern + spindle));
  }

  platform::VirtualCounter clock_;
  SimMachine sim_{SimConfig{}, clock_};  // starts at 5 mm = 2000 half steps
};

struct PhaseCase {
  std::string name;
  std::vector<std::uint8_t> patterns;  // latched one after the other into X, from pattern 1
  std::int64_t half_steps;             // position change
  std::vector<int> dirs;               // dir of each event, 0 = lost step
};
void PrintTo(const PhaseCase& row, std::ostream* os) {
  *os << row.name;
}

class PhaseSequenceTest : public SimPhaseTest, public testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseSequenceTest, MovesBySequenceDistance) {
  const std::int64_t start = sim_.position(Axis::X);
  for (std::uint8_t pattern : GetParam().patterns) step(Axis::X, pattern);

  EXPECT_EQ(sim_.position(Axis::X) - start, GetParam().half_steps);
  std::vector<int> dirs;
  // Every event here belongs to X. A spindle event also has dir 0 and would pass for a lost step,
  // but these cases keep D7 low.
  for (const auto& event : sim_.events()) dirs.push_back(event.dir);
  EXPECT_EQ(dirs, GetParam().dirs);
  std::int64_t lost = 0;
  for (int dir : GetParam().dirs) lost += dir == 0;
  EXPECT_EQ(sim_.lost_steps(Axis::X), lost);
  // steps() counts moves, not half steps: FullForward makes 3 steps and travels 6.
  EXPECT_EQ(sim_.steps(Axis::X), static_cast<std::int64_t>(GetParam().dirs.size()) - lost);
}

// Each row starts from pattern 1. Pattern 9 is one place back across the wrap, so it gives -1. A
// zero moves nothing and is not remembered: in 3, 0, 2 the last pattern counts from 3, for +1. In
// 6, 4 the 6 is three places away and lost, but it becomes the new reference, so 4 gives +1.
// Pattern 5 is not in the cycle and leaves the reference at 1, so the 3 after it gives +1.
INSTANTIATE_TEST_SUITE_P(
    Driver, PhaseSequenceTest,
    testing::Values(
        PhaseCase{"HalfForward", {3, 2, 6}, 3, {1, 1, 1}},
        PhaseCase{"HalfBackward", {9, 8, 12}, -3, {-1, -1, -1}},
        PhaseCase{"FullForward", {2, 4, 8}, 6, {2, 2, 2}},
        PhaseCase{"FullBackward", {8, 4}, -4, {-2, -2}},
        PhaseCase{"HalfForwardWraps9To1", {3, 2, 6, 4, 12, 8, 9, 1}, 8, {1, 1, 1, 1, 1, 1, 1, 1}},
        PhaseCase{"HalfBackwardWraps1To9", {9, 1}, 0, {-1, 1}},
        PhaseCase{"FullForwardWraps8To1", {2, 4, 8, 1}, 8, {2, 2, 2, 2}},
        PhaseCase{"SamePatternDoesNotMove", {1, 1}, 0, {}},
        PhaseCase{"ZeroHoldsAndNextCountsFromLastOn", {3, 0, 2}, 2, {1, 1}},
        PhaseCase{"ZeroThenSamePatternDoesNotMove", {3, 0, 0, 3}, 1, {1}},
        PhaseCase{"JumpOfFourIsLost", {4}, 0, {0}},
        PhaseCase{"JumpOfThreeIsLostAndCountsOnFromThere", {6, 4}, 1, {0, 1}},
        PhaseCase{"PatternOutsideSequenceIsLost", {5, 3}, 1, {0, 1}}),
    test_support::CaseName());

TEST_F(SimPhaseTest, EachStrobeLatchesOnlyItsAxis) {
  step(Axis::Y, 3);
  step(Axis::Z, 9);
  EXPECT_EQ(sim_.position(Axis::X), 2000);
  EXPECT_EQ(sim_.position(Axis::Y), 2001);
  EXPECT_EQ(sim_.position(Axis::Z), 1999);
  // X was never strobed and still holds its starting pattern, although its data lines carried 3
  // and 9.
  EXPECT_EQ(sim_.latched_pattern(Axis::X), 1);
  EXPECT_EQ(sim_.latched_pattern(Axis::Y), 3);
  EXPECT_EQ(sim_.latched_pattern(Axis::Z), 9);
}

TEST_F(SimPhaseTest, LatchesOnlyOnTheRisingEdgeOfTheStrobe) {
  sim_.write(Register::Data, 0x13);  // strobe rises with pattern 3
  sim_.write(Register::Data, 0x12);  // strobe stays high: pattern 2 is not taken
  EXPECT_EQ(sim_.position(Axis::X), 2001);
  EXPECT_EQ(sim_.latched_pattern(Axis::X), 3);
  // Lowering D4 turns the next write into a new rising edge, so pattern 2 is now taken and X goes
  // from 2001 to 2002.
  sim_.write(Register::Data, 0x02);
  sim_.write(Register::Data, 0x12);
  EXPECT_EQ(sim_.position(Axis::X), 2002);
}

TEST_F(SimPhaseTest, EventsCarryTimeAxisAndPositionsAfterTheStep) {
  clock_.advance(250);  // 1 MHz: 250 us
  step(Axis::Y, 2);
  ASSERT_EQ(sim_.events().size(), 1u);
  const auto& event = sim_.events()[0];
  EXPECT_EQ(event.t_ns, 250'000);
  EXPECT_EQ(event.axis, 'Y');
  // Pattern 2 is two places on from 1, a full step, which takes Y from 2000 to 2002.
  EXPECT_EQ(event.dir, 2);
  EXPECT_EQ(event.position, (std::array<std::int64_t, 3>{2000, 2002, 2000}));
  EXPECT_FALSE(event.spindle);
}

TEST_F(SimPhaseTest, D7IsTheSpindle) {
  step(Axis::X, 3, 0x80);
  EXPECT_TRUE(sim_.spindle_on());
  // The first byte of the step, 0x83, already has D7 set, so the spindle event is recorded before
  // the strobe brings the X step.
  ASSERT_EQ(sim_.events().size(), 2u);
  EXPECT_EQ(sim_.events()[0].axis, 'S');
  EXPECT_EQ(sim_.events()[0].dir, 0);
  EXPECT_TRUE(sim_.events()[1].spindle);  // the step after it carries the spindle state
  sim_.write(Register::Data, 0x03);       // spindle off without a strobe: no latch
  EXPECT_FALSE(sim_.spindle_on());
  EXPECT_EQ(sim_.events().size(), 3u);
  EXPECT_EQ(sim_.position(Axis::X), 2001);
}

TEST_F(SimPhaseTest, MotorsOffLatchesZeroIntoAllDriversAndKeepsPositions) {
  step(Axis::X, 3, 0x80);
  step(Axis::Y, 3, 0x80);
  step(Axis::Z, 9, 0x80);
  // The first byte turns the spindle off, 0x70 raises all three strobes with pattern 0, and the
  // last byte lowers them again.
  for (std::uint8_t byte : std::initializer_list<std::uint8_t>{0x00, 0x70, 0x00})
    sim_.write(Register::Data, byte);

  EXPECT_EQ(sim_.latched_pattern(Axis::X), 0);
  EXPECT_EQ(sim_.latched_pattern(Axis::Y), 0);
  EXPECT_EQ(sim_.latched_pattern(Axis::Z), 0);
  EXPECT_FALSE(sim_.spindle_on());
  // Latching zero is not counted as a lost step.
  EXPECT_EQ(sim_.lost_steps(Axis::X) + sim_.lost_steps(Axis::Y) + sim_.lost_steps(Axis::Z), 0);
  const std::array<std::int64_t, 3> held{sim_.position(Axis::X), sim_.position(Axis::Y),
                                         sim_.position(Axis::Z)};
  EXPECT_EQ(held, (std::array<std::int64_t, 3>{2001, 2001, 1999}));

  step(Axis::X, 2, 0x80);  // the program goes on from its phase index
  // Pattern 2 is measured from the 3 latched before the zero, not from the zero, so X moves by +1.
  EXPECT_EQ(sim_.position(Axis::X), 2002);
  EXPECT_TRUE(sim_.spindle_on());
}

TEST_F(SimPhaseTest, DataAndControlReadBackTheLastByteWritten) {
  sim_.write(Register::Data, 0x93);
  sim_.write(Register::Control, 0x0C);
  sim_.write(Register::Status, 0x00);  // read-only
  EXPECT_EQ(sim_.read(Register::Data), 0x93);
  EXPECT_EQ(sim_.read(Register::Control), 0x0C);
  // The status still shows its idle value, so the 0x00 written to it was ignored.
  EXPECT_EQ(sim_.read(Register::Status), 0x78);
}

TEST_F(SimPhaseTest, ClearRecordForgetsEventsAndCountsButNotPositions) {
  step(Axis::X, 3);
  // Pattern 4 is three places on from 3.
  step(Axis::X, 4);  // lost
  sim_.clear_record();
  EXPECT_TRUE(sim_.events().empty());
  EXPECT_EQ(sim_.steps(Axis::X), 0);
  EXPECT_EQ(sim_.lost_steps(Axis::X), 0);
  EXPECT_EQ(sim_.position(Axis::X), 2001);
}

TEST(SimEventBoundTest, KeepsTheFirstEventsAndCountsTheRest) {
  platform::VirtualCounter clock;
  SimConfig config;
  // Smaller than the three steps made below, so the last one goes over the limit.
  config.max_events = 2;
  SimMachine sim(config, clock);
  for (std::uint8_t pattern : std::initializer_list<std::uint8_t>{3, 2, 6}) {
    // Writing the bare pattern first lowers the strobe left high by the previous pass.
    sim.write(Register::Data, pattern);
    sim.write(Register::Data, static_cast<std::uint8_t>(pattern + 0x10));
  }
  ASSERT_EQ(sim.events().size(), 2u);
  EXPECT_EQ(sim.events()[1].position[0], 2002);
  EXPECT_EQ(sim.dropped_events(), 1u);
  // The limit applies to the event list only; the third step still moves the axis and is counted.
  EXPECT_EQ(sim.steps(Axis::X), 3);
}

}  // namespace

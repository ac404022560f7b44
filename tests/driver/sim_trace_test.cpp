// The CSV trace of the simulated machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "driver/sim_machine.h"
#include "platform/counter.h"
#include "temp_dir.h"

namespace {

using driver::Register;
using driver::SimConfig;
using driver::SimMachine;
using driver::SimMode;
using test_support::read_file;
using test_support::TempDir;

// Drives a simulated machine by data-register writes and compares the CSV text it leaves in a
// temporary folder. A line holds the time in nanoseconds, the axis or S for the spindle, the
// signed move, the three positions in steps and the spindle state. Lines wait in memory until many
// have gathered, a step comes after the lag, flush_trace is called or the machine is destroyed.
// That is why several tests keep the machine in an inner block and read the file after it.
class SimTraceTest : public testing::Test {
 protected:
  SimConfig traced(SimMode mode) {
    SimConfig config;
    config.mode = mode;
    config.trace_path = (dir_.path() / "trace.csv").string();
    return config;
  }

  TempDir dir_;
  platform::VirtualCounter clock_;  // 1 MHz: a tick is 1000 ns
};

TEST_F(SimTraceTest, PhaseModeWritesOneLinePerStepSpindleChangeAndLostStep) {
  {
    SimMachine sim(traced(SimMode::Phase), clock_);
    clock_.advance(1);
    // The low four bits are the phase pattern and bits 4 to 6 pick the axis that takes it; 0x83
    // picks none, so its pattern 3 moves nothing.
    sim.write(Register::Data, 0x83);  // spindle on
    sim.write(Register::Data, 0x93);  // X +1
    clock_.advance(2);
    // One write gives two lines: the Y step comes first and still shows spindle 1, then the S line
    // shows 0.
    sim.write(Register::Data, 0x22);  // Y +2, spindle off
    // The lost step is traced too, with a move of 0 and Z still at 2000.
    sim.write(Register::Data, 0x4C);  // Z: 12 lies 3 half steps from 1, lost
  }
  EXPECT_EQ(read_file(dir_.path() / "trace.csv"),
            "1000,S,0,2000,2000,2000,1\n"
            "1000,X,1,2001,2000,2000,1\n"
            "3000,Y,2,2001,2002,2000,1\n"
            "3000,S,0,2001,2002,2000,0\n"
            "3000,Z,0,2001,2002,2000,0\n");
}

// A long job keeps a bounded record in memory: the counts and the trace still see every step.
TEST_F(SimTraceTest, KeptEventsAreBoundedWhileTheTraceGoesOn) {
  {
    SimMachine sim(traced(SimMode::StepDir), clock_);
    const auto step_x = [&sim] {
      sim.write(Register::Data, 8 + 16);  // X step, direction +
      // Drops the step bit but holds the direction bit, so that the next call makes a new rising
      // edge.
      sim.write(Register::Data, 16);
    };
    for (int i = 0; i < 4; ++i) step_x();
    // A lower bound also trims what is already kept: of four events two stay and two count as
    // dropped.
    sim.keep_events(2);
    EXPECT_EQ(sim.events().size(), 2u);
    EXPECT_EQ(sim.dropped_events(), 2u);
    sim.keep_events(0);
    step_x();
    EXPECT_TRUE(sim.events().empty());
    EXPECT_EQ(sim.steps(driver::Axis::X), 5);
  }
  const std::string trace = read_file(dir_.path() / "trace.csv");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 5);
}

TEST_F(SimTraceTest, StepDirModeTracesSignedSteps) {
  {
    SimMachine sim(traced(SimMode::StepDir), clock_);
    // Only the change from 0 to 8 is a step. Its direction bit is clear, so X goes from 2000 to
    // 1999; the repeated 0 adds no line.
    for (std::uint8_t byte : std::initializer_list<std::uint8_t>{0, 8, 0, 0})
      sim.write(Register::Data, byte);
  }
  EXPECT_EQ(read_file(dir_.path() / "trace.csv"), "0,X,-1,1999,2000,2000,0\n");
}

TEST_F(SimTraceTest, TraceKeepsEventsBeyondTheMemoryBound) {
  SimConfig config = traced(SimMode::Phase);
  config.max_events = 0;
  {
    SimMachine sim(config, clock_);
    sim.write(Register::Data, 0x13);
    EXPECT_EQ(sim.dropped_events(), 1u);
  }
  EXPECT_EQ(read_file(dir_.path() / "trace.csv"), "0,X,1,2001,2000,2000,0\n");
}

// One X step of the Step/Dir wiring: its step bit rises.
void step_x(SimMachine& sim) {
  sim.write(Register::Data, 8);
  sim.write(Register::Data, 0);
}

TEST_F(SimTraceTest, FileHoldsWholeLinesOnlyAndTakesThemManyAtATime) {
  const std::string path = (dir_.path() / "trace.csv").string();
  SimMachine sim(traced(SimMode::StepDir), clock_);
  constexpr int kSteps = 2000;
  std::size_t size = 0;
  int writes = 0;
  for (int i = 0; i < kSteps; ++i) {
    step_x(sim);
    const std::string text = read_file(path);
    ASSERT_TRUE(text.empty() || text.back() == '\n') << "after step " << i;
    // Counts the steps after which the file had a new size.
    writes += text.size() != size;
    size = text.size();
  }
  EXPECT_GE(writes, 1);
  // At most 2000 / 50 = 40 growths. The clock stands still here, so the lag plays no part in them.
  EXPECT_LE(writes, kSteps / 50);
  sim.flush_trace();
  const std::string text = read_file(path);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kSteps);
  EXPECT_TRUE(text.ends_with("0,X,-1,0,2000,2000,0\n"));
}

TEST_F(SimTraceTest, FlushWritesWhatWasRecorded) {
  const std::string path = (dir_.path() / "trace.csv").string();
  SimMachine sim(traced(SimMode::StepDir), clock_);
  step_x(sim);
  step_x(sim);
  EXPECT_EQ(read_file(path), "");
  sim.flush_trace();
  EXPECT_EQ(read_file(path), "0,X,-1,1999,2000,2000,0\n0,X,-1,1998,2000,2000,0\n");
  sim.flush_trace();  // nothing new
  EXPECT_EQ(read_file(path), "0,X,-1,1999,2000,2000,0\n0,X,-1,1998,2000,2000,0\n");
}

TEST_F(SimTraceTest, LinesWaitNoLongerThanTheLagWhileStepsCome) {
  const std::string path = (dir_.path() / "trace.csv").string();
  SimMachine sim(traced(SimMode::StepDir), clock_);
  step_x(sim);
  // Leaves the first line one tick short of the lag when the second step comes.
  clock_.advance(driver::kTraceLagNs / 1000 - 1);  // 1 MHz: a tick is 1000 ns
  step_x(sim);
  EXPECT_EQ(read_file(path), "");
  clock_.advance(1);
  // The first line is now 100000000 ns old, so this step sends out all three lines, its own
  // included.
  step_x(sim);
  EXPECT_EQ(read_file(path),
            "0,X,-1,1999,2000,2000,0\n99999000,X,-1,1998,2000,2000,0\n"
            "100000000,X,-1,1997,2000,2000,0\n");
}

TEST_F(SimTraceTest, TraceThatCannotBeCreatedFailsWithItsErrno) {
  SimConfig config;
  // The folder "missing" is not created, so the constructor cannot open the file.
  config.trace_path = (dir_.path() / "missing" / "trace.csv").string();
  try {
    SimMachine sim(config, clock_);
    FAIL() << "no exception";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
    EXPECT_NE(std::string(error.what()).find(config.trace_path), std::string::npos);
  }
}

}  // namespace

// The CSV trace of the simulated machine.
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "driver/sim_machine.h"
#include "driver/temp_dir.h"
#include "platform/counter.h"

namespace {

using driver::Register;
using driver::SimConfig;
using driver::SimMachine;
using driver::SimMode;
using driver_test::read_file;
using driver_test::TempDir;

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
    sim.write(Register::Data, 0x83);  // spindle on
    sim.write(Register::Data, 0x93);  // X +1
    clock_.advance(2);
    sim.write(Register::Data, 0x22);  // Y +2, spindle off
    sim.write(Register::Data, 0x4C);  // Z: 12 lies 3 half steps from 1, lost
  }
  EXPECT_EQ(read_file(dir_.path() / "trace.csv"),
            "1000,S,0,2000,2000,2000,1\n"
            "1000,X,1,2001,2000,2000,1\n"
            "3000,Y,2,2001,2002,2000,1\n"
            "3000,S,0,2001,2002,2000,0\n"
            "3000,Z,0,2001,2002,2000,0\n");
}

TEST_F(SimTraceTest, StepDirModeTracesSignedSteps) {
  {
    SimMachine sim(traced(SimMode::StepDir), clock_);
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

TEST_F(SimTraceTest, TraceThatCannotBeCreatedFailsWithItsErrno) {
  SimConfig config;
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

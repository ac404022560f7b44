// The program on the simulated machine, set up for stepping tests: steps per millimetre that
// are a power of two, so that positions summed step by step stay exact, and helpers that read
// what the machine did.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "harness/program_harness.h"

namespace stepping_test {

inline constexpr double kStepsPerMm = 512;
inline constexpr double kMmPerStep = 1.0 / kStepsPerMm;
// Speed value of a short step period: 1e6 * 1.8 / (512 * 100) = 35.16, so 35 counter ticks.
inline constexpr double kFast = 100;
inline constexpr std::int64_t kFastPeriodTicks = 35;

inline constexpr const char* kStepDirDriverIni = "[sim]\nmode=stepdir\n";

using test_support::CaseName;

// Steps the machine made, one entry per motor event: "X+", "Y-", "Z+2" (a full step of the
// latched phase mode moves two half steps); spindle changes are left out.
inline std::vector<std::string> machine_path(const driver::SimMachine& sim) {
  std::vector<std::string> path;
  for (const driver::SimEvent& event : sim.events()) {
    if (event.axis == 'S') continue;
    std::string step(1, event.axis);
    step += event.dir > 0 ? '+' : '-';
    if (event.dir > 1 || event.dir < -1)
      step += std::to_string(event.dir > 0 ? event.dir : -event.dir);
    path.push_back(step);
  }
  return path;
}

// Counter time of every motor event, in ns.
inline std::vector<std::int64_t> step_times_ns(const driver::SimMachine& sim) {
  std::vector<std::int64_t> times;
  for (const driver::SimEvent& event : sim.events()) {
    if (event.axis != 'S') times.push_back(event.t_ns);
  }
  return times;
}

class MachineTest : public testing::Test {
 protected:
  explicit MachineTest(harness::ProgramOptions options = {}) : program(std::move(options)) {
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) state().axes.steps_per_mm[axis] = kStepsPerMm;
    form().off_dv_ru->SetChecked(false);  // STOP then writes nothing unless a test asks
    for (std::size_t a = 0; a < start_.size(); ++a) {
      start_[a] = sim().position(static_cast<driver::Axis>(a));
    }
    sim().clear_record();
    program.clear_port_log();
  }

  TForm1& form() { return program.form(); }
  MachineState& state() { return program.state(); }
  driver::SimMachine& sim() { return program.sim(); }
  std::vector<std::uint8_t> data_writes() const { return program.writes(LptCode2 | RegData); }

  // Steps the machine moved an axis since the test began (half steps in latched phase mode).
  std::int64_t moved(driver::Axis axis) {
    return sim().position(axis) - start_[static_cast<std::size_t>(axis)];
  }

  harness::Program program;

 private:
  std::array<std::int64_t, 3> start_{};
};

class StepDirTest : public MachineTest {
 protected:
  StepDirTest() : MachineTest(step_dir_options()) {
    form().CheckBox20->SetChecked(true);
    program.clear_port_log();
  }

 private:
  static harness::ProgramOptions step_dir_options() {
    harness::ProgramOptions options;
    options.lptdrv_ini = kStepDirDriverIni;
    return options;
  }
};

}  // namespace stepping_test

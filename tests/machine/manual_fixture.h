// The program on the simulated machine as the operator finds it on the manual page: the sample
// settings (400 steps per mm, half step, limit tests off), off_dv_ru checked, and the fastest
// jog speed so that long jogs stay short in virtual time. Beeps are counted.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/program_harness.h"
#include "platform/linux_platform.h"
#include "stepping_fixture.h"

namespace manual_test {

using Bytes = std::vector<std::uint8_t>;
using driver::Axis;
using driver::Switch;
using stepping_test::CaseName;
using stepping_test::machine_path;

inline const Bytes kMotorsOff = {0x00, 0x70, 0x00};
inline constexpr double kStepsPerMm = 400;  // the sample settings' and the machine's
inline constexpr double kMmPerStep = 1 / kStepsPerMm;
inline constexpr int kFastestJog = 100;  // TrackBar1: 14.286, 315 counter ticks per step

inline harness::ProgramOptions manual_options(const char* lptdrv_ini = nullptr) {
  harness::ProgramOptions options;
  if (lptdrv_ini != nullptr) options.lptdrv_ini = lptdrv_ini;
  options.ticks_per_read = 5;  // fewer polls per step; periods stay exact to 5 ticks
  return options;
}

class ManualTest : public testing::Test {
 protected:
  explicit ManualTest(harness::ProgramOptions options = manual_options())
      : program(std::move(options)) {
    form().TrackBar1->SetPosition(kFastestJog);
    dynamic_cast<platform::LinuxPlatform&>(platform::current()).set_beep([this] { ++beeps; });
    for (std::size_t a = 0; a < start_.size(); ++a) {
      start_[a] = sim().position(static_cast<Axis>(a));
    }
    sim().clear_record();
    program.clear_port_log();
  }

  TForm1& form() { return program.form(); }
  MachineState& state() { return program.state(); }
  driver::SimMachine& sim() { return program.sim(); }
  Bytes data_writes() const { return program.writes(LptCode2 | RegData); }

  // Steps the machine moved an axis since the test began (half steps in latched phase mode).
  std::int64_t moved(Axis axis) {
    return sim().position(axis) - start_[static_cast<std::size_t>(axis)];
  }
  std::array<std::int64_t, 3> moved_xyz() {
    return {moved(Axis::X), moved(Axis::Y), moved(Axis::Z)};
  }

  harness::Program program;
  int beeps = 0;

 private:
  std::array<std::int64_t, 3> start_{};
};

}  // namespace manual_test

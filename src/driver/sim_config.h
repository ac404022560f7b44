// Settings of the simulated machine: its wiring, its mechanics and where it records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace driver {

enum class Axis : std::uint8_t { X, Y, Z };
inline constexpr std::size_t kAxisCount = 3;

// How the machine's motor drivers take the data register.
enum class SimMode : std::uint8_t {
  Phase,    // latched winding patterns on D0..D3, strobes D4..D6, spindle D7
  StepDir,  // one step bit and one direction bit per axis
};

// The positions an axis can take, in steps either side of 0: whole numbers of steps that a
// double holds exactly, and so far from the ends of the position's type that no run of steps
// reaches them. The start and the travel of every axis lie within them.
inline constexpr std::int64_t kPositionLimitSteps = std::int64_t{1} << 53;

// `spindle_bits` value that puts the Step/Dir spindle on control register bit 0.
inline constexpr std::uint8_t kSpindleOnControl = 0;

struct SimConfig {
  SimMode mode = SimMode::Phase;
  // Step/Dir wiring: data-bit values of X, Y, Z (a value of several bits means all of them).
  std::array<std::uint8_t, kAxisCount> step_bits{8, 2, 128};
  std::array<std::uint8_t, kAxisCount> dir_bits{16, 4, 1};
  // Step/Dir spindle: a data-bit value, or kSpindleOnControl. Phase mode always uses D7.
  std::uint8_t spindle_bits = kSpindleOnControl;
  // Machine steps per mm (half steps in phase mode); above 0.
  std::array<double, kAxisCount> steps_per_mm{400, 400, 400};
  // An axis at or beyond its travel (mm) closes the max switch. At most kPositionLimitSteps.
  std::array<double, kAxisCount> travel_mm{150, 150, 50};
  // Position at power-on (mm); an axis at or below 0 closes its home switch. Within
  // kPositionLimitSteps either side of 0.
  std::array<double, kAxisCount> start_mm{5, 5, 5};
  // CSV trace file, one line per event; empty = no trace.
  std::string trace_path;
  // Events kept in memory; later ones are only counted (and still traced).
  std::size_t max_events = 2'000'000;
};

}  // namespace driver

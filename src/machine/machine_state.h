// The machine state that the main window's handlers share: one instance, owned by the main
// window, so every window (and every test) starts from the initial values below.
#pragma once

#include <cstdint>

#include "jobs/gerber_interpreter.h"
#include "machine/axis_table.h"

// Winding patterns of the latched phase mode on D0..D3, one per half step (# = winding on):
//
//   half step  1   2   3   4   5   6   7   8
//   D0         #   #   .   .   .   .   .   #
//   D1         .   #   #   #   .   .   .   .
//   D2         .   .   .   #   #   #   .   .
//   D3         .   .   .   .   .   #   #   #
//   pattern    1   3   2   6   4  12   8   9
//
// phase_index is the half step. Full step walks the odd half steps only (one winding at a time:
// 1, 2, 4, 8).
inline constexpr IndexedTable<std::int32_t, 1, 8> phase_table = {1, 3, 2, 6, 4, 12, 8, 9};

// Latch strobes of the X, Y, Z drivers: D4, D5, D6.
inline constexpr AxisTable<std::int32_t> axis_strobe_bits = {16, 32, 64};

// Data-register bits for the pin numbers of the settings file: pins 2..9 are D0..D7; pin 0
// gives 8 and pin 1 gives 9 (for the spindle key, 9 stands for the control register).
inline constexpr IndexedTable<std::int32_t, 0, 9> pin_bits = {8, 9, 1, 2, 4, 8, 16, 32, 64, 128};

// D7: the spindle bit of the latched phase mode.
inline constexpr std::int32_t kSpindleBitD7 = 0x80;

struct MachineState {
  // Position and axis settings.
  struct Axes {
    double cur_x = 0;  // mm, as the program counts it
    double cur_y = 0;
    double cur_z = 0;
    AxisTable<double> steps_per_mm = {0, 0, 0};  // the sign sets the motor direction
    std::int32_t travel_x = 0;                   // mm
    std::int32_t travel_y = 0;
    std::int32_t travel_z = 0;                  // mm; only stored and saved
    AxisTable<double> backlash_mm = {0, 0, 0};  // mm

    // The position of an axis, mm.
    double& position(int axis) { return axis == kAxisX ? cur_x : axis == kAxisY ? cur_y : cur_z; }
  } axes;

  // Single-axis stepping.
  struct Stepping {
    std::int32_t backlash_steps = 0;               // steps; backlash of the running move
    AxisTable<std::int32_t> last_dir = {1, 1, 1};  // +1 / -1: direction of each axis's last move
    std::int64_t last_tick = 0;  // counter ticks: the counter value that ended the last step delay
  } stepping;

  // Job values, copied from the job tab when a job starts.
  struct JobValues {
    double feed_xy_work = 0;   // speed value
    double feed_xy_rapid = 0;  // speed value
    double z_idle = 0;         // mm
    double feed_z_up = 0;      // speed value
    double feed_z_down = 0;    // speed value
    double drill_depth = 0;    // mm
  } job;

  // Flags (0 or 1).
  struct Flags {
    std::uint8_t stop_flag = 0;
    std::uint8_t job_running = 0;
  } flags;

  // Drive state of the port outputs.
  struct Drive {
    AxisTable<std::int32_t> phase_index = {1, 1, 1};  // 1..8, persists from move to move
    AxisTable<std::int32_t> step_masks = {1, 2, 4};   // Step/Dir step bits of X, Y, Z
    AxisTable<std::int32_t> dir_masks = {8, 16, 32};  // Step/Dir direction bits
    std::int32_t spindle_pin_mask = 0;    // a data-bit value, or -1 for the control register
    std::int32_t spindle_bits = 0;        // added to every motor step byte
    std::uint8_t spindle_on = 0;          // spindle switched on by hand
    std::int32_t last_motor_pattern = 0;  // motor bits of the last step written
  } drive;

  // Table picture and position display.
  struct Display {
    std::int32_t table_scale = 0;  // pixels per mm of the table picture
    double prev_z = 0;             // mm, Z at the previous position display
  } display;

  // Gerber and Excellon interpreter: aperture table, mode flags, modal state, preview extents.
  gerber::InterpreterState gerber;
};

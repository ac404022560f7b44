// The `sim` backend: a model of the machine on the port, which sees only the register bytes.
//
// Registers: data (+0) reads back the last byte written and drives the motors and the spindle;
// status (+1) reports the limit switches; control (+2) reads back the last byte written, and its
// bit 0 is the Step/Dir spindle when so wired. Writes to status are ignored.
//
// The model includes the port's inverters, so the values are those a real port's registers show
// and nothing is undone: a free switch leaves its pin high, which reads 1 in bits 4, 5 and 6 and 0
// in bit 7 (pin 11 inverted); a closed one pulls its pin low. Pin 15 is high, so bit 3 reads 1;
// bits 0..2 read 0. All switches free: 0x78. Control bit 0 = 1 puts pin 1 low: spindle on.
//
// Phase mode: a rising edge of D4, D5 or D6 (against the previous data byte) latches D0..D3 into
// the X, Y or Z driver, and the rotor moves by the signed distance between the previous and the
// new pattern in kHalfStepSequence (position unit: half step). Pattern 0 switches the windings off
// and holds the rotor; the next pattern counts from the last one that was on. A jump whose
// direction cannot be told, or a pattern outside the sequence, is a lost step. D7 is the spindle.
//
// Step/Dir mode: a rising edge of an axis's step bit moves it one step, +1 when its direction
// bit is set in the same byte, else -1. The spindle is control bit 0 or a data-bit value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/port_backend.h"
#include "driver/sim_config.h"
#include "driver/sim_recorder.h"
#include "platform/counter.h"

namespace driver {

// Home switches (at the low end of their axis) and the one max switch (far end of any axis).
enum class Switch : std::uint8_t { XHome, YHome, ZHome, Max };
inline constexpr std::size_t kSwitchCount = 4;

class SimMachine final : public PortBackend {
 public:
  // Every rotor stands at pattern 1, each axis at start_mm; data and control hold 0, the spindle
  // is off. Throws std::system_error when the trace file cannot be created.
  SimMachine(const SimConfig& config, platform::Counter& clock);

  std::uint8_t read(Register reg) override;
  void write(Register reg, std::uint8_t value) override;

  const SimConfig& config() const { return config_; }

  // Position in steps (half steps in phase mode), and in mm.
  std::int64_t position(Axis axis) const { return position_[index(axis)]; }
  double position_mm(Axis axis) const;
  // Places an axis without a step and without an event.
  void set_position(Axis axis, std::int64_t steps) { position_[index(axis)] = steps; }

  // Phase mode: the pattern the axis's driver holds (0 = windings off).
  std::uint8_t latched_pattern(Axis axis) const { return phase_[index(axis)].latched; }
  // Events that moved the axis (either way), and steps lost on it.
  std::int64_t steps(Axis axis) const { return steps_[index(axis)]; }
  std::int64_t lost_steps(Axis axis) const { return lost_steps_[index(axis)]; }
  bool spindle_on() const { return spindle_; }

  // Closed by position, unless forced; force_switch(sw, std::nullopt) follows the position again.
  bool switch_closed(Switch sw) const;
  void force_switch(Switch sw, std::optional<bool> closed);

  // Writes the trace lines recorded so far to the trace file.
  void flush_trace() { recorder_.flush(); }

  const std::vector<SimEvent>& events() const { return recorder_.events(); }
  std::uint64_t dropped_events() const { return recorder_.dropped(); }
  // Forgets the events, the dropped count and the step and lost-step counts; the position, the
  // latches and the trace file stay.
  void clear_record();
  // Keeps at most `max_events` events in memory from now on; the counts and the trace go on.
  void keep_events(std::size_t max_events) { recorder_.keep_events(max_events); }

 private:
  struct PhaseDriver {
    std::uint8_t latched = 1;  // pattern on the windings, 0 = off
    int last_on_index = 0;     // index in kHalfStepSequence of the last pattern that was on
  };

  static std::size_t index(Axis axis) { return static_cast<std::size_t>(axis); }

  void write_data(std::uint8_t value);
  void write_control(std::uint8_t value);
  void latch(std::size_t axis, std::uint8_t pattern);
  void step_edges(std::uint8_t previous, std::uint8_t value);
  void move(std::size_t axis, int steps);
  void lose_step(std::size_t axis);
  void set_spindle(bool on);
  std::uint8_t status() const;

  SimConfig config_;
  SimRecorder recorder_;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
  bool spindle_ = false;
  std::array<std::int64_t, kAxisCount> position_{};
  std::array<PhaseDriver, kAxisCount> phase_{};
  std::array<std::int64_t, kAxisCount> steps_{};
  std::array<std::int64_t, kAxisCount> lost_steps_{};
  std::array<std::optional<bool>, kSwitchCount> forced_{};
};

}  // namespace driver

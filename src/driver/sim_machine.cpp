/*
 * Plays the machine behind the port: register writes become motor steps and spindle changes, and
 * register reads show the resulting state. A data write is compared with the byte before it, and
 * the edges found go through latch() or step_edges() to move() or lose_step(). Those two and
 * set_spindle() change the state first and then record it, so an event shows the result. status()
 * is worked out afresh from the positions at each read.
 */
#include "driver/sim_machine.h"

#include <cmath>

#include "driver/phase_sequence.h"

namespace driver {
namespace {

constexpr std::array<char, kAxisCount> kAxisLetters{'X', 'Y', 'Z'};

// Phase mode wiring of the data register.
constexpr std::uint8_t kPatternBits = 0x0F;                                    // D0..D3
constexpr std::array<std::uint8_t, kAxisCount> kStrobeBits{0x10, 0x20, 0x40};  // D4, D5, D6
constexpr std::uint8_t kPhaseSpindleBit = 0x80;                                // D7

constexpr std::uint8_t kControlSpindleBit = 0x01;  // pin 1, low while the bit is set

// Status register: pin 15 is tied high (bit 3); bits 0..2 are not wired to pins and read 0.
constexpr std::uint8_t kStatusFixedBits = 0x08;

struct SwitchInput {
  Switch sw;
  std::uint8_t mask;
  bool inverted;  // the port reports the pin inverted
};

// A free switch leaves its pin high; a closed one pulls it low.
constexpr std::array<SwitchInput, kSwitchCount> kSwitchInputs{{
    {Switch::XHome, 0x40, false},  // pin 10, Ack
    {Switch::YHome, 0x80, true},   // pin 11, Busy
    {Switch::ZHome, 0x20, false},  // pin 12, Paper end
    {Switch::Max, 0x10, false},    // pin 13, Select
}};

bool all_set(std::uint8_t byte, std::uint8_t bits) {
  return (byte & bits) == bits;
}

}  // namespace

SimMachine::SimMachine(const SimConfig& config, platform::Counter& clock)
    : config_(config), recorder_(clock, config.max_events, config.trace_path) {
  for (std::size_t a = 0; a < kAxisCount; ++a) {
    // Rounds to the nearest whole step, as the product may fall just short of one; 5 mm at 400
    // steps per mm gives 2000.
    position_[a] = std::llround(config_.start_mm[a] * config_.steps_per_mm[a]);
  }
}

std::uint8_t SimMachine::read(Register reg) {
  switch (reg) {
    case Register::Data:
      return data_;
    case Register::Status:
      return status();
    case Register::Control:
      return control_;
  }
  return 0xFF;
}

void SimMachine::write(Register reg, std::uint8_t value) {
  if (reg == Register::Data) write_data(value);
  if (reg == Register::Control) write_control(value);
}

double SimMachine::position_mm(Axis axis) const {
  return static_cast<double>(position_[index(axis)]) / config_.steps_per_mm[index(axis)];
}

bool SimMachine::switch_closed(Switch sw) const {
  const auto s = static_cast<std::size_t>(sw);
  // A forced state wins over the position, whether it is open or closed.
  if (forced_[s]) return *forced_[s];
  if (sw != Switch::Max) return position_mm(static_cast<Axis>(s)) <= 0.0;  // XHome..ZHome = X..Z
  for (std::size_t a = 0; a < kAxisCount; ++a) {
    // One axis at its end is enough: with 400 steps per mm and 150 mm of travel, the switch closes
    // at step 60000.
    if (position_mm(static_cast<Axis>(a)) >= config_.travel_mm[a]) return true;
  }
  return false;
}

void SimMachine::force_switch(Switch sw, std::optional<bool> closed) {
  forced_[static_cast<std::size_t>(sw)] = closed;
}

void SimMachine::clear_record() {
  recorder_.clear();
  steps_.fill(0);
  lost_steps_.fill(0);
}

void SimMachine::write_data(std::uint8_t value) {
  const std::uint8_t previous = data_;
  data_ = value;
  if (config_.mode == SimMode::Phase) {
    // Only bits going from 0 to 1 latch: 0x03 then 0x13 latches pattern 3 into X, while 0x13 then
    // 0x12 latches nothing, as the strobe stays high.
    const auto rising = static_cast<std::uint8_t>(value & ~previous);
    for (std::size_t a = 0; a < kAxisCount; ++a) {
      if (rising & kStrobeBits[a]) latch(a, value & kPatternBits);
    }
    // The spindle follows the motors, so a move caused by the same byte is recorded with the old
    // spindle state.
    set_spindle((value & kPhaseSpindleBit) != 0);
    return;
  }
  step_edges(previous, value);
  if (config_.spindle_bits != kSpindleOnControl) set_spindle(all_set(value, config_.spindle_bits));
}

void SimMachine::write_control(std::uint8_t value) {
  control_ = value;
  if (config_.mode == SimMode::StepDir && config_.spindle_bits == kSpindleOnControl) {
    set_spindle((value & kControlSpindleBit) != 0);
  }
}

void SimMachine::latch(std::size_t axis, std::uint8_t pattern) {
  PhaseDriver& driver = phase_[axis];
  driver.latched = pattern;
  if (pattern == 0) return;  // windings off: the rotor holds where it is
  const int to = sequence_index(pattern);
  // last_on_index stays as it was, so the next valid pattern is measured from the last valid one.
  if (to < 0) {
    lose_step(axis);
    return;
  }
  const std::optional<int> half_steps = half_steps_between(driver.last_on_index, to);
  // Updated even when the jump is too wide to follow. From pattern 1 to 4 (index 0 to 4) the
  // position stays and a step is lost, but a following 12 (index 5) counts as +1 from 4.
  driver.last_on_index = to;
  if (!half_steps) {
    lose_step(axis);
  } else if (*half_steps != 0) {
    move(axis, *half_steps);
  }
}

void SimMachine::step_edges(std::uint8_t previous, std::uint8_t value) {
  for (std::size_t a = 0; a < kAxisCount; ++a) {
    const std::uint8_t step = config_.step_bits[a];
    // With several step bits the edge comes when the last of them is set: for bits 3, going from 1
    // to 3 is a step.
    if (all_set(value, step) && !all_set(previous, step)) {
      move(a, all_set(value, config_.dir_bits[a]) ? +1 : -1);
    }
  }
}

void SimMachine::move(std::size_t axis, int steps) {
  position_[axis] += steps;
  // Counts moves, not distance: a jump of two half steps adds 2 to the position but 1 here.
  ++steps_[axis];
  recorder_.record(kAxisLetters[axis], steps, position_, spindle_);
}

void SimMachine::lose_step(std::size_t axis) {
  ++lost_steps_[axis];
  recorder_.record(kAxisLetters[axis], 0, position_, spindle_);
}

void SimMachine::set_spindle(bool on) {
  if (on == spindle_) return;
  spindle_ = on;
  recorder_.record('S', 0, position_, spindle_);
}

std::uint8_t SimMachine::status() const {
  std::uint8_t status = kStatusFixedBits;
  for (const SwitchInput& input : kSwitchInputs) {
    const bool pin_high = !switch_closed(input.sw);
    // The bit is set when exactly one of "pin high" and "inverted" holds. From 0x78 with all
    // switches free, closing XHome clears 0x40 and gives 0x38, while closing YHome sets 0x80 and
    // gives 0xF8.
    if (pin_high != input.inverted) status = static_cast<std::uint8_t>(status | input.mask);
  }
  return status;
}

}  // namespace driver

// One motor step made ready while its step delay still waits: after the deadline only the read
// of the switch ahead (when it is tested) and the writes remain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/switch_inputs.h"

struct PreparedStep {
  std::uint8_t port = 0;               // port code of current_lpt()
  bool test_switch = false;            // CheckBox18 checked and a direction to test
  SwitchInput switch_ahead{0, true};   // the home switch (toward negative coordinates) or max
  bool control_first = false;          // Step/Dir spindle on the control register: 1 written first
  std::array<std::uint8_t, 4> data{};  // data-register bytes, in order
  std::size_t data_count = 0;
  std::int32_t phase_index = 0;    // latched phase mode: phase_index[axis] once written; else 0
  std::int32_t motor_pattern = 0;  // last_motor_pattern once written
};

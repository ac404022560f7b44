// The limit switches' inputs on the status register. A free switch leaves its pin high; the port
// reports pin 11 (Y home) inverted in bit 7, so that bit reads 0 while the switch is free.
#pragma once

#include <cstdint>

#include "machine/axis_table.h"
#include "port/LPTIO.h"

struct SwitchInput {
  std::uint8_t mask;   // its bit of the status register
  bool free_when_set;  // whether the bit reads 1 while the switch is free
};

// The home switches of X, Y and Z, at the low end of their axes, and the one max switch.
inline constexpr AxisTable<SwitchInput> kHomeSwitches = {
    {StatusAck, true}, {StatusBusy, false}, {StatusPaperEnd, true}};
inline constexpr SwitchInput kMaxSwitch = {StatusSelect, true};

// Whether the switch reads free in a status-register value.
constexpr bool switch_free(const SwitchInput& input, std::uint8_t status) {
  return ((status & input.mask) != 0) == input.free_when_set;
}

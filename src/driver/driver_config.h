// Which backend serves each port base, and the simulated machine's settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "driver/sim_config.h"

namespace driver {

enum class BackendKind : std::uint8_t {
  None,   // no port at the base
  Sim,    // the simulated machine
  Ppdev,  // a real port through /dev/parportN
};

struct BackendConfig {
  BackendKind kind = BackendKind::None;
  std::string device;  // Ppdev: the /dev/parportN path
};

struct DriverConfig {
  // By port number 1, 2, 3 (bases 0x3BC, 0x378, 0x278): by default only 0x378, the sim.
  // Every base set to Sim reaches the same one machine.
  std::array<BackendConfig, 3> ports{
      {{BackendKind::None, {}}, {BackendKind::Sim, {}}, {BackendKind::None, {}}}};
  SimConfig sim;
};

}  // namespace driver

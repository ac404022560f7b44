// The `none` backend: a base where no port answers, like an empty ISA slot.
//
// Serves data (+0), status (+1) and control (+2) alike: the undriven bus reads 0xFF from every
// register, and writes go nowhere. There is no port, so there is nothing to invert or undo.
#pragma once

#include "driver/port_backend.h"

namespace driver {

class AbsentPort final : public PortBackend {
 public:
  std::uint8_t read(Register reg) override;
  void write(Register reg, std::uint8_t value) override;
};

}  // namespace driver

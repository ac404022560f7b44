// The port driver's device: two control requests on a buffer of {code, value} records.
//
// A request carries size / 2 records back to back, no header; the buffer is its input and its
// output. The code's bits 7..4 are the port number (1, 2, 3 = bases 0x3BC, 0x378, 0x278) and
// bits 2..0 the register offset. Read fills the value of every record; write writes the values
// in buffer order. Offsets 3..7 and other port numbers read 0xFF and ignore writes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/absent_port.h"
#include "driver/driver_config.h"
#include "driver/port_backend.h"
#include "driver/ppdev_system.h"
#include "driver/sim_machine.h"
#include "platform/counter.h"
#include "platform/device.h"

namespace driver {

class PortDriver final : public platform::Device {
 public:
  // Builds the backends `config` names; every Sim base reaches one machine that stamps its
  // events with `clock`. Throws std::system_error when a ppdev device cannot be opened or
  // claimed, or the trace file cannot be created.
  PortDriver(const DriverConfig& config, platform::Counter& clock,
             PpdevSystem& ppdev = posix_ppdev_system());

  // Answers 0, platform::kErrorInvalidFunction for another code, or
  // platform::kErrorInvalidParameter for a buffer of no records, of half a record, or too small
  // for the read's answer.
  std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                        std::uint32_t out_size, std::uint32_t* bytes_returned) override;

  // The simulated machine, or nullptr when no base has it.
  SimMachine* sim() { return sim_.get(); }
  // Writes what the simulated machine traced so far to its trace file (nothing without one).
  // The host calls it when the program's message loop waits.
  void flush_trace() {
    if (sim_) sim_->flush_trace();
  }

 private:
  // The backend of the code's port number, or nullptr when no port has that number.
  PortBackend* backend(std::uint8_t code) const;
  std::uint8_t read_register(std::uint8_t code) const;
  void write_register(std::uint8_t code, std::uint8_t value) const;

  AbsentPort absent_;
  std::unique_ptr<SimMachine> sim_;
  std::vector<std::unique_ptr<PortBackend>> real_ports_;
  std::array<PortBackend*, kPortBases.size()> ports_{};  // by port number - 1
};

}  // namespace driver

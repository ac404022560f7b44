// The ppdev backend: a real port reached through a Linux /dev/parportN device.
//
// Registers: data (+0) through PPRDATA/PPWDATA, status (+1) through PPRSTATUS, control (+2)
// through PPRCONTROL/PPWCONTROL; writes to status are ignored. ppdev carries the raw register
// bytes and this backend undoes nothing either: status bit 7 reads pin 11 inverted, and control
// bits 0, 1 and 3 drive pins 1, 14 and 17 inverted, exactly as on the bus. The kernel takes only
// control bits 0..3 from a write and keeps the direction and interrupt bits for itself.
//
// A request the device refuses is reported once on stderr; a refused read reads 0xFF, as an
// absent port does. The port is claimed from construction to destruction.
#pragma once

#include <string>

#include "driver/port_backend.h"
#include "driver/ppdev_system.h"

namespace driver {

class PpdevPort final : public PortBackend {
 public:
  // Opens and claims `device`; throws std::system_error naming the call and the device.
  PpdevPort(std::string device, PpdevSystem& system);
  // Releases the port and closes the device.
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  std::uint8_t read(Register reg) override;
  void write(Register reg, std::uint8_t value) override;

 private:
  void report_once(const char* request, int error);

  std::string device_;
  PpdevSystem& system_;
  int fd_ = -1;
  bool reported_ = false;
};

}  // namespace driver

// One parallel port as the driver reaches it: the registers at the offsets from its base address.
#pragma once

#include <array>
#include <cstdint>

namespace driver {

// Register offsets from a port's base address.
enum class Register : std::uint8_t {
  Data = 0,     // D0..D7 drive DB-25 pins 2..9
  Status = 1,   // inputs: bits 3..7 read pins 15, 13, 12, 10, 11; the port inverts bit 7
  Control = 2,  // outputs: bits 0..3 drive pins 1, 14, 16, 17; the port inverts bits 0, 1 and 3
};

// I/O base addresses of port numbers 1, 2 and 3.
inline constexpr std::array<std::uint16_t, 3> kPortBases{0x3BC, 0x378, 0x278};

// The registers of one base. PortDriver calls these once per record of a request, in buffer
// order, on the thread that sends the request; the offsets are only Data, Status and Control.
class PortBackend {
 public:
  virtual ~PortBackend() = default;
  // The register's value as the CPU would read it at the port's address.
  virtual std::uint8_t read(Register reg) = 0;
  // Stores the value as the CPU would write it at the port's address.
  virtual void write(Register reg, std::uint8_t value) = 0;
};

}  // namespace driver

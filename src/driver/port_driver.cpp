/*
 * Routes register requests to the backends chosen at construction. control() checks the request as
 * a whole before it touches a port, then handles the two-byte records in order. Each code byte
 * splits into a port number, which picks a backend, and a register offset. ports_ holds plain
 * pointers; absent_, sim_ and real_ports_ own what they point at.
 */
#include "driver/port_driver.h"

#include "driver/ppdev_port.h"
#include "platform/platform.h"

namespace driver {
namespace {

constexpr std::uint8_t kRegisterMask = 0x07;
constexpr std::uint8_t kAbsentValue = 0xFF;  // an undriven bus

std::size_t port_number(std::uint8_t code) {
  return code >> 4;
}

}  // namespace

PortDriver::PortDriver(const DriverConfig& config, platform::Counter& clock, PpdevSystem& ppdev) {
  for (std::size_t p = 0; p < ports_.size(); ++p) {
    const BackendConfig& backend = config.ports[p];
    switch (backend.kind) {
      case BackendKind::None:
        ports_[p] = &absent_;
        break;
      case BackendKind::Ppdev:
        // The pointer stays valid when the vector grows, because only the unique_ptr moves. If a
        // later port throws, those already opened are destroyed and so released.
        real_ports_.push_back(std::make_unique<PpdevPort>(backend.device, ppdev));
        ports_[p] = real_ports_.back().get();
        break;
      case BackendKind::Sim:
        if (!sim_) sim_ = std::make_unique<SimMachine>(config.sim, clock);
        ports_[p] = sim_.get();
        break;
    }
  }
}

std::uint32_t PortDriver::control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                                  std::uint32_t out_size, std::uint32_t* bytes_returned) {
  if (code != platform::kReadPortsRequest && code != platform::kWritePortsRequest) {
    return platform::kErrorInvalidFunction;
  }
  const bool read = code == platform::kReadPortsRequest;
  // A read answers in the same buffer, so the output must be at least as long as the input.
  if (buffer == nullptr || in_size == 0 || in_size % 2 != 0 || (read && out_size < in_size)) {
    return platform::kErrorInvalidParameter;
  }
  for (std::uint32_t i = 0; i < in_size; i += 2) {
    if (read) {
      buffer[i + 1] = read_register(buffer[i]);
    } else {
      write_register(buffer[i], buffer[i + 1]);
    }
  }
  if (bytes_returned != nullptr) *bytes_returned = read ? in_size : 0;
  return 0;
}

PortBackend* PortDriver::backend(std::uint8_t code) const {
  const std::size_t number = port_number(code);
  // Number 0 is turned away before the subtraction, which would wrap to a huge index. Code 0x21
  // gives number 2, entry 1, and offset 1: the status register at 0x378.
  return number >= 1 && number <= ports_.size() ? ports_[number - 1] : nullptr;
}

std::uint8_t PortDriver::read_register(std::uint8_t code) const {
  PortBackend* port = backend(code);
  const auto offset = static_cast<std::uint8_t>(code & kRegisterMask);
  if (port == nullptr || offset > static_cast<std::uint8_t>(Register::Control)) return kAbsentValue;
  return port->read(static_cast<Register>(offset));
}

void PortDriver::write_register(std::uint8_t code, std::uint8_t value) const {
  PortBackend* port = backend(code);
  const auto offset = static_cast<std::uint8_t>(code & kRegisterMask);
  if (port == nullptr || offset > static_cast<std::uint8_t>(Register::Control)) return;
  port->write(static_cast<Register>(offset), value);
}

}  // namespace driver

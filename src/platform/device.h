// A device that LinuxPlatform::create_file can open: the stand-in of a kernel-mode driver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The one name the port driver's device answers to: \\.\RezIrizorAruri
inline constexpr char kPortDriverDevice[] = "\\\\.\\RezIrizorAruri";

// The port driver's two control requests on a buffer of {port code, value} records: read fills
// every value, write writes the values in buffer order.
inline constexpr std::uint32_t kReadPortsRequest = 0x220050;
inline constexpr std::uint32_t kWritePortsRequest = 0x220060;

class Device {
 public:
  virtual ~Device() = default;
  // Serves one control request on `buffer`, which holds `in_size` bytes of input and has room
  // for `out_size` bytes of output. Answers 0 or the last-error code to set.
  virtual std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                                std::uint32_t out_size, std::uint32_t* bytes_returned) = 0;
};

// Opens the device of that name; on failure answers nullptr and sets `error` (an errno value or
// one of the platform's error codes).
using DeviceOpener =
    std::function<std::unique_ptr<Device>(const std::string& name, std::uint32_t& error)>;

}  // namespace platform

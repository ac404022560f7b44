/*
 * Turns a device name into a ready PortDriver. The name is checked first, then the settings are
 * loaded, and the backends are built from them last. A failure at any of these stages gives
 * nullptr and a code in `error`.
 */
#include "driver/open_port_device.h"

#include <cstdio>
#include <system_error>

#include "driver/driver_ini.h"
#include "platform/device.h"
#include "platform/platform.h"

namespace driver {

std::unique_ptr<PortDriver> open_port_device(const std::string& name,
                                             const std::string& program_folder,
                                             platform::Counter& clock, std::uint32_t& error) {
  if (name != platform::kPortDriverDevice) {
    error = platform::kErrorFileNotFound;
    return nullptr;
  }
  DriverConfig config;
  std::string message;
  if (const int result = load_driver_config(program_folder, config, message); result != 0) {
    std::fprintf(stderr, "lptdrv: %s\n", message.c_str());
    error = static_cast<std::uint32_t>(result);
    return nullptr;
  }
  // The PortDriver constructor reports a failed open or claim by throwing, so its system_error is
  // turned into the numeric code here.
  try {
    return std::make_unique<PortDriver>(config, clock);
  } catch (const std::system_error& failure) {
    std::fprintf(stderr, "lptdrv: %s\n", failure.what());
    error = static_cast<std::uint32_t>(failure.code().value());
    return nullptr;
  }
}

}  // namespace driver

// How the platform opens the port driver's device by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "driver/port_driver.h"
#include "platform/counter.h"

namespace driver {

// Opens the device `name` (platform::kPortDriverDevice) with the backends of
// <program_folder>/lptdrv.ini (the defaults when there is none); the simulated machine stamps its
// events with `clock`. On failure answers nullptr with `error` set: platform::kErrorFileNotFound
// for another name, EINVAL for a malformed lptdrv.ini, or the errno of a file or device that cannot
// be opened. Every failure but the name writes one line to stderr naming the file or the call and
// device.
std::unique_ptr<PortDriver> open_port_device(const std::string& name,
                                             const std::string& program_folder,
                                             platform::Counter& clock, std::uint32_t& error);

}  // namespace driver

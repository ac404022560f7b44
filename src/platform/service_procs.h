// The six service-manager functions the port-access object looks up by name in "ADVAPI32.DLL".
// Each procedure forwards to platform::current().
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

namespace platform {

using OpenSCManagerProc = ScHandle (*)(const char* machine, const char* database,
                                       std::uint32_t access);
using CloseServiceHandleProc = bool (*)(ScHandle handle);
using CreateServiceProc = ScHandle (*)(ScHandle manager, const char* name, const char* display_name,
                                       std::uint32_t access, std::uint32_t service_type,
                                       std::uint32_t start_type, std::uint32_t error_control,
                                       const char* image_path, const char* load_order_group,
                                       std::uint32_t* tag, const char* dependencies,
                                       const char* account, const char* password);
using StartServiceProc = bool (*)(ScHandle service, std::uint32_t argc, const char** argv);
using OpenServiceProc = ScHandle (*)(ScHandle manager, const char* name, std::uint32_t access);
using DeleteServiceProc = bool (*)(ScHandle service);

// The forwarding procedure exported under `name` ("OpenSCManagerA", "CreateServiceA", ...),
// or nullptr when the library has no such export.
ProcAddress advapi_proc(const std::string& name);

}  // namespace platform

// The Windows services the program calls, as one small interface.
//
// On Linux these do not exist; LinuxPlatform stands in for them and FakePlatform
// scripts them for tests. Everything here runs on the window thread; the counter
// reads may run nested inside Application->ProcessMessages().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using Handle = std::intptr_t;  // device handle; kInvalidHandle while not open
inline constexpr Handle kInvalidHandle = -1;
using ScHandle = std::intptr_t;      // service manager or service handle; 0 = failure
using ModuleHandle = std::intptr_t;  // loaded library; 0 = not loaded
using ProcAddress = void (*)();      // a looked-up function, cast to its own type by the caller

// Operating-system family, as the version query reports it.
inline constexpr std::uint32_t kPlatformWin32Windows = 1;
inline constexpr std::uint32_t kPlatformWin32Nt = 2;

struct OsVersionInfo {
  std::uint32_t size = 0;  // record size the caller announces (148 for the ANSI record)
  std::uint32_t major_version = 0;
  std::uint32_t minor_version = 0;
  std::uint32_t build_number = 0;
  std::uint32_t platform_id = 0;
};

// Device open flags.
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kGenericWrite = 0x40000000u;
inline constexpr std::uint32_t kFileShareRead = 1;
inline constexpr std::uint32_t kFileShareWrite = 2;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;

// Last-error codes the stand-ins set themselves (OS failures set the errno value).
inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorCallNotImplemented = 120;

class Platform {
 public:
  virtual ~Platform() = default;

  // High-resolution counter in ticks, and ticks per second. Read by the step delay on every poll.
  virtual std::int64_t performance_counter() = 0;
  virtual std::int64_t performance_frequency() = 0;

  // The desktop's default sound (type 0).
  virtual void message_beep(std::uint32_t type) = 0;

  // Fills `info`; false when the record size is not one the query knows.
  virtual bool get_version(OsVersionInfo& info) = 0;

  // The thread's last-error code.
  virtual std::uint32_t last_error() = 0;
  virtual void set_last_error(std::uint32_t code) = 0;

  // Device I/O. create_file answers kInvalidHandle and sets the last error on failure.
  // device_io_control sends one request; `in` and `out` may be the same buffer.
  virtual Handle create_file(const std::string& name, std::uint32_t access, std::uint32_t share,
                             std::uint32_t disposition, std::uint32_t attributes) = 0;
  virtual bool device_io_control(Handle device, std::uint32_t code, void* in, std::uint32_t in_size,
                                 void* out, std::uint32_t out_size,
                                 std::uint32_t* bytes_returned) = 0;
  virtual bool close_handle(Handle device) = 0;

  // Libraries and their functions by name; get_proc_address answers nullptr for an unknown name.
  virtual ModuleHandle load_library(const std::string& name) = 0;
  virtual bool free_library(ModuleHandle module) = 0;
  virtual ProcAddress get_proc_address(ModuleHandle module, const std::string& name) = 0;

  // Service control manager (reached through the procedures of service_procs.h).
  virtual ScHandle open_sc_manager(const char* machine, const char* database,
                                   std::uint32_t access) = 0;
  virtual ScHandle create_service(ScHandle manager, const std::string& name,
                                  const std::string& display_name, std::uint32_t access,
                                  std::uint32_t service_type, std::uint32_t start_type,
                                  std::uint32_t error_control, const std::string& image_path) = 0;
  virtual ScHandle open_service(ScHandle manager, const std::string& name,
                                std::uint32_t access) = 0;
  virtual bool start_service(ScHandle service, std::uint32_t argc, const char** argv) = 0;
  virtual bool delete_service(ScHandle service) = 0;
  virtual bool close_service_handle(ScHandle handle) = 0;

  // Processor port instructions (one 8-bit in or out at an I/O address).
  virtual std::uint8_t port_in(std::uint16_t address) = 0;
  virtual void port_out(std::uint16_t address, std::uint8_t value) = 0;

  // Folder of the program, with its trailing '/'.
  virtual std::string program_folder() = 0;
};

// The platform the program runs on. set_current(nullptr) detaches it; current() must not be
// called then.
Platform& current();
void set_current(Platform* platform);

}  // namespace platform

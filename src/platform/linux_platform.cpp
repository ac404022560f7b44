#include "linux_platform.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "service_procs.h"

namespace platform {
namespace {

constexpr ModuleHandle kAdvapiModule = 1;
constexpr std::uint32_t kVersionInfoSizeA = 148;

int parse_release_number(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  if (*p == '.') ++p;
  return value;
}

}  // namespace

std::string executable_folder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return exe.parent_path().string() + "/";
}

LinuxPlatform::LinuxPlatform(Counter& counter, std::string program_folder, DeviceOpener opener)
    : counter_(counter),
      program_folder_(program_folder.empty() ? executable_folder() : std::move(program_folder)),
      opener_(std::move(opener)) {
  if (program_folder_.back() != '/') program_folder_ += '/';
}

LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::message_beep(std::uint32_t) {
  if (beep_) {
    beep_();
  } else {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

bool LinuxPlatform::get_version(OsVersionInfo& info) {
  if (info.size != kVersionInfoSizeA) {
    last_error_ = kErrorInvalidFunction;
    return false;
  }
  utsname name{};
  uname(&name);
  const char* p = name.release;
  info.major_version = static_cast<std::uint32_t>(parse_release_number(p));
  info.minor_version = static_cast<std::uint32_t>(parse_release_number(p));
  info.build_number = static_cast<std::uint32_t>(parse_release_number(p));
  info.platform_id = kPlatformWin32Nt;  // one protected-mode family, as the NT systems
  return true;
}

Handle LinuxPlatform::create_file(const std::string& name, std::uint32_t, std::uint32_t,
                                  std::uint32_t, std::uint32_t) {
  std::uint32_t error = kErrorFileNotFound;
  std::unique_ptr<Device> device = opener_ ? opener_(name, error) : nullptr;
  if (!device) {
    last_error_ = error;
    return kInvalidHandle;
  }
  Handle handle = next_handle_++;
  devices_[handle] = std::move(device);
  return handle;
}

bool LinuxPlatform::device_io_control(Handle handle, std::uint32_t code, void* in,
                                      std::uint32_t in_size, void* out, std::uint32_t out_size,
                                      std::uint32_t* bytes_returned) {
  Device* dev = device(handle);
  if (dev == nullptr) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  // The device works on one buffer: the output, which holds the input first (without an input
  // buffer the input is read from it), or without an output the input itself. The input must
  // fit the buffer it is read from, and a size of output needs an output buffer.
  auto* buffer = static_cast<std::uint8_t*>(out != nullptr ? out : in);
  const bool input_in_output = in == nullptr || (out != nullptr && in != out);
  if ((input_in_output && in_size > out_size) || (out == nullptr && out_size != 0)) {
    last_error_ = kErrorInvalidParameter;
    return false;
  }
  if (in != nullptr && out != nullptr && in != out) std::memmove(out, in, in_size);
  std::uint32_t error = dev->control(code, buffer, in_size, out_size, bytes_returned);
  if (error != 0) {
    last_error_ = error;
    return false;
  }
  return true;
}

bool LinuxPlatform::close_handle(Handle handle) {
  if (devices_.erase(handle) == 0) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  return true;
}

Device* LinuxPlatform::device(Handle handle) {
  auto it = devices_.find(handle);
  return it == devices_.end() ? nullptr : it->second.get();
}

ModuleHandle LinuxPlatform::load_library(const std::string& name) {
  if (strcasecmp(name.c_str(), "ADVAPI32.DLL") == 0) return kAdvapiModule;
  last_error_ = kErrorFileNotFound;
  return 0;
}

bool LinuxPlatform::free_library(ModuleHandle module) {
  return module == kAdvapiModule;
}

ProcAddress LinuxPlatform::get_proc_address(ModuleHandle module, const std::string& name) {
  return module == kAdvapiModule ? advapi_proc(name) : nullptr;
}

// Linux has no kernel-driver services: the manager cannot be opened, so every service step
// fails and the caller's second device open decides.
ScHandle LinuxPlatform::open_sc_manager(const char*, const char*, std::uint32_t) {
  last_error_ = kErrorCallNotImplemented;
  return 0;
}

ScHandle LinuxPlatform::create_service(ScHandle, const std::string&, const std::string&,
                                       std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                       const std::string&) {
  last_error_ = kErrorInvalidHandle;
  return 0;
}

ScHandle LinuxPlatform::open_service(ScHandle, const std::string&, std::uint32_t) {
  last_error_ = kErrorInvalidHandle;
  return 0;
}

bool LinuxPlatform::start_service(ScHandle, std::uint32_t, const char**) {
  last_error_ = kErrorInvalidHandle;
  return false;
}

bool LinuxPlatform::delete_service(ScHandle) {
  last_error_ = kErrorInvalidHandle;
  return false;
}

bool LinuxPlatform::close_service_handle(ScHandle) {
  last_error_ = kErrorInvalidHandle;
  return false;
}

// Processor ports through /dev/port (root on x86); an address that cannot be reached reads 0xFF
// like an empty bus and takes writes without effect.
std::uint8_t LinuxPlatform::port_in(std::uint16_t address) {
  std::uint8_t value = 0xFF;
  int fd = ::open("/dev/port", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    if (::pread(fd, &value, 1, address) != 1) value = 0xFF;
    ::close(fd);
  }
  return value;
}

void LinuxPlatform::port_out(std::uint16_t address, std::uint8_t value) {
  int fd = ::open("/dev/port", O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    [[maybe_unused]] auto written = ::pwrite(fd, &value, 1, address);
    ::close(fd);
  }
}

}  // namespace platform

// The Windows services on Linux: steady or virtual counter, the NT family, devices served by
// in-process stand-ins, no service manager, processor ports through /dev/port.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "counter.h"
#include "device.h"
#include "platform.h"

namespace platform {

class LinuxPlatform final : public Platform {
 public:
  // `program_folder` with its trailing '/'; the executable's folder when empty.
  LinuxPlatform(Counter& counter, std::string program_folder, DeviceOpener opener);
  ~LinuxPlatform() override;

  // What message_beep() sounds; the terminal bell until set.
  void set_beep(std::function<void()> beep) { beep_ = std::move(beep); }

  std::int64_t performance_counter() override { return counter_.read(); }
  std::int64_t performance_frequency() override { return counter_.frequency(); }
  void message_beep(std::uint32_t type) override;
  bool get_version(OsVersionInfo& info) override;
  std::uint32_t last_error() override { return last_error_; }
  void set_last_error(std::uint32_t code) override { last_error_ = code; }

  Handle create_file(const std::string& name, std::uint32_t access, std::uint32_t share,
                     std::uint32_t disposition, std::uint32_t attributes) override;
  bool device_io_control(Handle device, std::uint32_t code, void* in, std::uint32_t in_size,
                         void* out, std::uint32_t out_size, std::uint32_t* bytes_returned) override;
  bool close_handle(Handle device) override;

  ModuleHandle load_library(const std::string& name) override;
  bool free_library(ModuleHandle module) override;
  ProcAddress get_proc_address(ModuleHandle module, const std::string& name) override;

  ScHandle open_sc_manager(const char* machine, const char* database,
                           std::uint32_t access) override;
  ScHandle create_service(ScHandle manager, const std::string& name,
                          const std::string& display_name, std::uint32_t access,
                          std::uint32_t service_type, std::uint32_t start_type,
                          std::uint32_t error_control, const std::string& image_path) override;
  ScHandle open_service(ScHandle manager, const std::string& name, std::uint32_t access) override;
  bool start_service(ScHandle service, std::uint32_t argc, const char** argv) override;
  bool delete_service(ScHandle service) override;
  bool close_service_handle(ScHandle handle) override;

  std::uint8_t port_in(std::uint16_t address) override;
  void port_out(std::uint16_t address, std::uint8_t value) override;

  std::string program_folder() override { return program_folder_; }

  // The device behind an open handle, or nullptr.
  Device* device(Handle handle);

 private:
  Counter& counter_;
  std::string program_folder_;
  DeviceOpener opener_;
  std::function<void()> beep_;
  std::uint32_t last_error_ = 0;
  std::map<Handle, std::unique_ptr<Device>> devices_;
  Handle next_handle_ = 0x100;
};

// Folder of the running executable, with its trailing '/'.
std::string executable_folder();

}  // namespace platform

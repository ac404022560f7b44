// A Platform for tests: every answer is scripted and every call is recorded.
//
// Unscripted, it is an NT-family system whose port device opens at the first try, whose
// registers read back what was last written (0x00 before), whose service manager, library and
// services all answer, and whose counter is a VirtualCounter. The device serves the port
// driver's two control requests on buffers of any number of {code, value} records, or hands
// them to a Device when serve_devices() is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "counter.h"
#include "device.h"
#include "platform.h"

namespace platform {

// The port driver's requests: records of one byte port code and one byte value, the buffer
// both input and output. Read fills every value, write writes the values in buffer order.

// Further last-error codes scripts commonly use.
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorServiceExists = 1073;

// How a register is reached: by a device request naming its port code, or by a processor port
// instruction at its I/O address. The two are separate register sets.
enum class Bus { kDevice, kDirect };

// One register access that reached the register model.
struct RegisterAccess {
  enum class Op { kRead, kWrite };
  Op op;
  Bus bus;
  std::uint16_t where;  // port code (device) or I/O address (direct)
  std::uint8_t value;   // the byte written, or the byte the read answered
  bool operator==(const RegisterAccess&) const = default;
};
// "write device 0x20 = 0x55", "read direct 0x379 = 0x78".
std::ostream& operator<<(std::ostream& out, const RegisterAccess& access);

// How scripted failing device requests end. They reach no register.
struct RequestFailure {
  std::uint32_t error = kErrorGenFailure;  // left as the last error
  bool call_result = false;                // what device_io_control answers
  std::optional<std::uint8_t> fill;        // written into every record's value; else untouched
};

class FakePlatform : public Platform {
 public:
  static constexpr std::size_t kEveryRequest = std::numeric_limits<std::size_t>::max();

  FakePlatform();
  ~FakePlatform() override;

  // ---- Script. An error code of 0 means the call succeeds; any other value makes it fail
  // with that code as the last error.

  VirtualCounter& counter() { return counter_; }
  // platform_id of the version query; kPlatformWin32Nt until set.
  void set_platform_id(std::uint32_t id) { platform_id_ = id; }
  // Results of the next create_file calls, in order; then the default result (0 until set).
  void push_create_file(std::uint32_t error) { create_file_results_.push_back(error); }
  void set_create_file_default(std::uint32_t error) { create_file_default_ = error; }
  // With an opener, a create_file that the script lets succeed opens a Device through it (its
  // failure fails the open), and device requests go to that Device instead of the register
  // model; the register log still records their records.
  void serve_devices(DeviceOpener opener) { opener_ = std::move(opener); }
  // "ADVAPI32.DLL" loads (any case) unless this is set; other libraries never load.
  void set_load_library_error(std::uint32_t error) { load_library_error_ = error; }
  // get_proc_address answers nullptr for this name.
  void hide_proc(const std::string& name) { hidden_procs_.insert(name); }
  void set_open_sc_manager_error(std::uint32_t error) { open_sc_manager_error_ = error; }
  void set_create_service_error(std::uint32_t error) { create_service_error_ = error; }
  void set_open_service_error(std::uint32_t error) { open_service_error_ = error; }
  void set_start_service_error(std::uint32_t error) { start_service_error_ = error; }
  // Gets its trailing '/' when missing.
  void set_program_folder(std::string folder);

  // ---- Register model, per bus and port code or I/O address.

  // The value a register holds, as if written (not logged).
  void set_register(Bus bus, std::uint16_t where, std::uint8_t value);
  std::uint8_t register_value(Bus bus, std::uint16_t where) const;
  // What reads of the register answer, given the value it holds (nullptr: the held value).
  void set_read(Bus bus, std::uint16_t where, std::function<std::uint8_t(std::uint8_t held)> read);
  // Reads of the register always answer `value`; writes are taken and logged.
  void fix_register(Bus bus, std::uint16_t where, std::uint8_t value);
  // The value of registers never written or set; 0x00 until set.
  void set_unwritten_value(std::uint8_t value) { unwritten_value_ = value; }
  // The next `count` device requests fail as `failure` says.
  void fail_device_requests(RequestFailure failure = {}, std::size_t count = kEveryRequest);
  void stop_failing() { failures_left_ = 0; }

  // ---- Record.

  // Every call in order, as "create_file(\\.\RezIrizorAruri, 0xc0000000, 3, 3, 0x80)", except
  // the counter, the last error, program_folder() and the register traffic (device_io_control,
  // port_in, port_out), which register_log() and device_requests() record. Handles appear by
  // what they are: the device's name, the library's name, "manager", "service", or "#<n>" for
  // a handle the fake never handed out or that is closed already.
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<RegisterAccess>& register_log() const { return register_log_; }
  // The values written to one register, in order.
  std::vector<std::uint8_t> writes(Bus bus, std::uint16_t where) const;
  // device_io_control calls, failed ones included.
  std::size_t device_requests() const { return device_requests_; }
  int beeps() const { return beeps_; }
  // Device, service-manager and library handles handed out and not closed or freed yet.
  std::size_t open_handles() const;
  void clear_logs();

  // ---- Platform.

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

 private:
  struct Register {
    std::uint8_t held;
    std::function<std::uint8_t(std::uint8_t)> read;
  };
  struct OpenDevice {
    std::string name;
    std::unique_ptr<Device> device;  // nullptr: served by the register model
  };

  Register& reg(Bus bus, std::uint16_t where);
  std::uint8_t read_register(Bus bus, std::uint16_t where);
  void write_register(Bus bus, std::uint16_t where, std::uint8_t value);
  bool serve_request(OpenDevice& device, std::uint32_t code, std::uint8_t* buffer,
                     std::uint32_t size, std::uint32_t* bytes_returned);
  bool fail(std::uint32_t error);
  Handle new_handle() { return next_handle_++; }
  std::string sc_name(ScHandle handle) const;
  bool is_sc(ScHandle handle, const char* kind) const;
  ScHandle open_sc(const char* kind, std::uint32_t error);

  VirtualCounter counter_;
  std::uint32_t platform_id_ = kPlatformWin32Nt;
  std::deque<std::uint32_t> create_file_results_;
  std::uint32_t create_file_default_ = 0;
  DeviceOpener opener_;
  std::uint32_t load_library_error_ = 0;
  std::set<std::string> hidden_procs_;
  std::uint32_t open_sc_manager_error_ = 0;
  std::uint32_t create_service_error_ = 0;
  std::uint32_t open_service_error_ = 0;
  std::uint32_t start_service_error_ = 0;
  std::string program_folder_ = "/nonexistent/zel-cnc/";

  std::map<std::uint32_t, Register> registers_;  // key: bus << 16 | where
  std::uint8_t unwritten_value_ = 0x00;
  RequestFailure failure_;
  std::size_t failures_left_ = 0;

  std::uint32_t last_error_ = 0;
  Handle next_handle_ = 0x100;
  std::map<Handle, OpenDevice> devices_;
  std::map<ModuleHandle, std::string> modules_;
  std::map<ScHandle, std::string> sc_handles_;  // "manager" or "service"

  std::vector<std::string> calls_;
  std::vector<RegisterAccess> register_log_;
  std::size_t device_requests_ = 0;
  int beeps_ = 0;
};

}  // namespace platform

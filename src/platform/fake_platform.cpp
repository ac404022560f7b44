/*
 * Answers the platform calls from memory, with maps standing in for registers, devices, libraries
 * and service handles. A typical call first appends its text to the call log, then checks its
 * handle, then applies the scripted error, and only then changes state. Register traffic from both
 * device requests and direct port access ends in read_register and write_register, which share one
 * map and one log, except that an attached Device serves its own records. Scripts have to be set
 * before the call they should affect, and a handle has to come from the matching open call and
 * still be open.
 */
#include "fake_platform.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "service_procs.h"

namespace platform {
namespace {

// get_version refuses a query whose size field differs from this.
constexpr std::uint32_t kVersionInfoSizeA = 148;
constexpr std::uint32_t kErrorProcNotFound = 127;
// These tags are the values stored in sc_handles_, so they serve both as the kind that is_sc
// compares and as the handle's name in the call log.
constexpr const char* kManager = "manager";
constexpr const char* kService = "service";

// The longest result, 0xffffffff, takes 10 characters and the terminator, so 16 bytes suffice.
// There is no zero padding: 128 gives 0x80.
std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// Building a std::string from a null pointer is undefined, so null gets a word of its own.
std::string text_or_null(const char* text) {
  return text != nullptr ? text : "null";
}

// The bus sits above the 16 bits of `where`, so equal numbers on the two buses stay apart: device
// 0x20 gives 0x20, direct 0x379 gives 0x10379.
std::uint32_t register_key(Bus bus, std::uint16_t where) {
  return static_cast<std::uint32_t>(bus == Bus::kDirect) << 16 | where;
}

// Callers that remove a handle must ask for its name first; afterwards only the "#<n>" form is
// left.
template <typename Map>
std::string handle_name(const Map& handles, std::intptr_t handle) {
  auto it = handles.find(handle);
  return it != handles.end() ? it->second : "#" + std::to_string(handle);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const RegisterAccess& access) {
  // The longest text, "write device 0xffff = 0xff", has 26 characters, well within the buffer.
  char text[48];
  std::snprintf(text, sizeof text, "%s %s 0x%02x = 0x%02x",
                access.op == RegisterAccess::Op::kRead ? "read" : "write",
                access.bus == Bus::kDevice ? "device" : "direct", access.where, access.value);
  return out << text;
}

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

void FakePlatform::set_program_folder(std::string folder) {
  // An empty folder stays empty, because a lone '/' would turn it into the root directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  program_folder_ = std::move(folder);
}

// ---- Register model

FakePlatform::Register& FakePlatform::reg(Bus bus, std::uint16_t where) {
  // The first access, even a read, creates the register with the unwritten value in force at that
  // moment; an existing entry keeps its value and its read function. References into a std::map
  // stay valid when other registers are added.
  return registers_.try_emplace(register_key(bus, where), Register{unwritten_value_, nullptr})
      .first->second;
}

void FakePlatform::set_register(Bus bus, std::uint16_t where, std::uint8_t value) {
  reg(bus, where).held = value;
}

std::uint8_t FakePlatform::register_value(Bus bus, std::uint16_t where) const {
  // Looks up without creating the register and without running its read function, so this shows
  // what is held, which can differ from what a read answers.
  auto it = registers_.find(register_key(bus, where));
  return it != registers_.end() ? it->second.held : unwritten_value_;
}

void FakePlatform::set_read(Bus bus, std::uint16_t where,
                            std::function<std::uint8_t(std::uint8_t)> read) {
  reg(bus, where).read = std::move(read);
}

void FakePlatform::fix_register(Bus bus, std::uint16_t where, std::uint8_t value) {
  // The held value is ignored only for reads; writes still update it, and register_value shows it.
  set_read(bus, where, [value](std::uint8_t) { return value; });
}

void FakePlatform::fail_device_requests(RequestFailure failure, std::size_t count) {
  // Replaces an earlier failure script together with its remaining count; counts do not add up.
  failure_ = failure;
  failures_left_ = count;
}

std::uint8_t FakePlatform::read_register(Bus bus, std::uint16_t where) {
  Register& r = reg(bus, where);
  // The read function's answer is logged and returned but not stored, so the next read starts from
  // the same held value.
  const std::uint8_t value = r.read ? r.read(r.held) : r.held;
  register_log_.push_back({RegisterAccess::Op::kRead, bus, where, value});
  return value;
}

void FakePlatform::write_register(Bus bus, std::uint16_t where, std::uint8_t value) {
  reg(bus, where).held = value;
  register_log_.push_back({RegisterAccess::Op::kWrite, bus, where, value});
}

// ---- Record

std::vector<std::uint8_t> FakePlatform::writes(Bus bus, std::uint16_t where) const {
  std::vector<std::uint8_t> values;
  for (const RegisterAccess& access : register_log_) {
    // The bus has to match too, since a port code and an I/O address may be the same number.
    if (access.op == RegisterAccess::Op::kWrite && access.bus == bus && access.where == where) {
      values.push_back(access.value);
    }
  }
  return values;
}

std::size_t FakePlatform::open_handles() const {
  return devices_.size() + modules_.size() + sc_handles_.size();
}

void FakePlatform::clear_logs() {
  // Only the records are cleared. Scripts, register contents, open handles and the last error
  // carry over.
  calls_.clear();
  register_log_.clear();
  device_requests_ = 0;
  beeps_ = 0;
}

// ---- Platform

bool FakePlatform::fail(std::uint32_t error) {
  // The constant false lets bool calls return this directly, while calls that answer a handle
  // ignore it and return their own failure value.
  last_error_ = error;
  return false;
}

void FakePlatform::message_beep(std::uint32_t type) {
  calls_.push_back("message_beep(" + std::to_string(type) + ")");
  ++beeps_;
}

bool FakePlatform::get_version(OsVersionInfo& info) {
  calls_.push_back("get_version(" + std::to_string(info.size) + ")");
  if (info.size != kVersionInfoSizeA) return fail(kErrorInvalidFunction);
  info.platform_id = platform_id_;
  return true;
}

Handle FakePlatform::create_file(const std::string& name, std::uint32_t access, std::uint32_t share,
                                 std::uint32_t disposition, std::uint32_t attributes) {
  calls_.push_back("create_file(" + name + ", " + hex(access) + ", " + std::to_string(share) +
                   ", " + std::to_string(disposition) + ", " + hex(attributes) + ")");
  // A queued result takes precedence and is used up by one call. With 5 and 0 queued and a default
  // of 2, the first open fails with 5, the second succeeds and the third fails with 2.
  std::uint32_t error = create_file_default_;
  if (!create_file_results_.empty()) {
    error = create_file_results_.front();
    create_file_results_.pop_front();
  }
  if (error != 0) {
    fail(error);
    return kInvalidHandle;
  }
  std::unique_ptr<Device> device;
  if (opener_) {
    // Preset for an opener that answers nullptr without setting an error.
    error = kErrorFileNotFound;
    device = opener_(name, error);
    if (!device) {
      fail(error);
      return kInvalidHandle;
    }
  }
  // Devices, libraries and service handles draw from one rising counter, so a handle of one kind
  // is not found in another kind's map, and a closed number is not handed out again.
  const Handle handle = new_handle();
  devices_[handle] = OpenDevice{name, std::move(device)};
  return handle;
}

bool FakePlatform::device_io_control(Handle handle, std::uint32_t code, void* in,
                                     std::uint32_t in_size, void* out, std::uint32_t out_size,
                                     std::uint32_t* bytes_returned) {
  ++device_requests_;
  // Cleared up front, so the early failures and the scripted ones below report 0 bytes.
  if (bytes_returned != nullptr) *bytes_returned = 0;
  auto it = devices_.find(handle);
  if (it == devices_.end()) return fail(kErrorInvalidHandle);
  if (in == nullptr) return fail(kErrorInvalidParameter);

  // Without an output buffer the request is served in place. With one, the input is copied there
  // first, because the records' codes are read from the same buffer that receives the values.
  // Input of 6 bytes and output of 4 leaves 4 bytes, or two records; memmove permits the two
  // buffers to overlap.
  auto* buffer = static_cast<std::uint8_t*>(out != nullptr ? out : in);
  const std::uint32_t size = out != nullptr ? std::min(in_size, out_size) : in_size;
  if (buffer != in) std::memmove(buffer, in, size);

  // Requests refused above for a bad handle or null input do not use up a scripted failure.
  if (failures_left_ > 0) {
    // kEveryRequest is not counted down, so it lasts until stop_failing or a new script.
    if (failures_left_ != kEveryRequest) --failures_left_;
    // Values are the odd bytes of the records: a size of 4 fills bytes 1 and 3 and leaves the
    // codes alone.
    if (failure_.fill) {
      for (std::uint32_t i = 1; i < size; i += 2) buffer[i] = *failure_.fill;
    }
    // Set directly and not through fail, since the scripted result may be true even with an error
    // left behind.
    last_error_ = failure_.error;
    return failure_.call_result;
  }
  return serve_request(it->second, code, buffer, size, bytes_returned);
}

// One request of {code, value} records, by the Device when there is one, else by the register
// model; either way the register log gets its records.
bool FakePlatform::serve_request(OpenDevice& device, std::uint32_t code, std::uint8_t* buffer,
                                 std::uint32_t size, std::uint32_t* bytes_returned) {
  const bool read = code == kReadPortsRequest;
  const bool register_request = read || code == kWritePortsRequest;
  // An odd trailing byte belongs to no record: a size of 5 gives two records.
  const std::uint32_t records = size / 2;
  if (device.device) {
    // A local count is passed because the caller's pointer may be null.
    std::uint32_t returned = 0;
    const std::uint32_t error = device.device->control(code, buffer, size, size, &returned);
    if (bytes_returned != nullptr) *bytes_returned = returned;
    if (error != 0) return fail(error);
    // Logging waits until the Device has succeeded, so reads show the values it filled in and a
    // failed request leaves no entries. Other control codes reach the Device but are not logged.
    for (std::uint32_t i = 0; register_request && i < records; ++i) {
      register_log_.push_back({read ? RegisterAccess::Op::kRead : RegisterAccess::Op::kWrite,
                               Bus::kDevice, buffer[2 * i], buffer[2 * i + 1]});
    }
    return true;
  }
  if (!register_request) return fail(kErrorInvalidFunction);
  for (std::uint32_t i = 0; i < records; ++i) {
    // Records take effect one by one: writing 1 and then 2 to the same code leaves 2 held and logs
    // both.
    std::uint8_t* record = buffer + 2 * i;
    if (read) {
      record[1] = read_register(Bus::kDevice, record[0]);
    } else {
      write_register(Bus::kDevice, record[0], record[1]);
    }
  }
  if (bytes_returned != nullptr) *bytes_returned = records * 2;
  return true;
}

bool FakePlatform::close_handle(Handle handle) {
  auto it = devices_.find(handle);
  // The name is taken before the erase below, which also destroys the attached Device.
  calls_.push_back("close_handle(" +
                   (it != devices_.end() ? it->second.name : "#" + std::to_string(handle)) + ")");
  if (it == devices_.end()) return fail(kErrorInvalidHandle);
  devices_.erase(it);
  return true;
}

ModuleHandle FakePlatform::load_library(const std::string& name) {
  calls_.push_back("load_library(" + name + ")");
  std::uint32_t error = load_library_error_;
  // The scripted error wins. Otherwise the whole name is compared, so a path in front of the
  // library name does not match.
  if (error == 0 && strcasecmp(name.c_str(), "ADVAPI32.DLL") != 0) error = kErrorFileNotFound;
  if (error != 0) {
    fail(error);
    return 0;
  }
  const ModuleHandle module = new_handle();
  modules_[module] = name;
  return module;
}

bool FakePlatform::free_library(ModuleHandle module) {
  calls_.push_back("free_library(" + handle_name(modules_, module) + ")");
  if (modules_.erase(module) == 0) return fail(kErrorInvalidHandle);
  return true;
}

ProcAddress FakePlatform::get_proc_address(ModuleHandle module, const std::string& name) {
  calls_.push_back("get_proc_address(" + handle_name(modules_, module) + ", " + name + ")");
  if (modules_.count(module) == 0) {
    fail(kErrorInvalidHandle);
    return nullptr;
  }
  // A hidden name and one that advapi_proc does not know fail alike, with kErrorProcNotFound.
  ProcAddress proc = hidden_procs_.count(name) != 0 ? nullptr : advapi_proc(name);
  if (proc == nullptr) fail(kErrorProcNotFound);
  return proc;
}

std::string FakePlatform::sc_name(ScHandle handle) const {
  return handle_name(sc_handles_, handle);
}

bool FakePlatform::is_sc(ScHandle handle, const char* kind) const {
  auto it = sc_handles_.find(handle);
  return it != sc_handles_.end() && it->second == kind;
}

ScHandle FakePlatform::open_sc(const char* kind, std::uint32_t error) {
  // 0 is the failure answer, which new_handle does not collide with as it counts up from 0x100.
  if (error != 0) {
    fail(error);
    return 0;
  }
  const ScHandle handle = new_handle();
  sc_handles_[handle] = kind;
  return handle;
}

ScHandle FakePlatform::open_sc_manager(const char* machine, const char* database,
                                       std::uint32_t access) {
  calls_.push_back("open_sc_manager(" + text_or_null(machine) + ", " + text_or_null(database) +
                   ", " + hex(access) + ")");
  return open_sc(kManager, open_sc_manager_error_);
}

ScHandle FakePlatform::create_service(ScHandle manager, const std::string& name,
                                      const std::string& display_name, std::uint32_t access,
                                      std::uint32_t service_type, std::uint32_t start_type,
                                      std::uint32_t error_control, const std::string& image_path) {
  calls_.push_back("create_service(" + sc_name(manager) + ", " + name + ", " + display_name + ", " +
                   hex(access) + ", " + std::to_string(service_type) + ", " +
                   std::to_string(start_type) + ", " + std::to_string(error_control) + ", " +
                   image_path + ")");
  // A handle that is not an open manager fails as invalid whatever error is scripted. Service
  // names are only logged, so creating the same name twice succeeds unless scripted otherwise.
  return open_sc(kService, is_sc(manager, kManager) ? create_service_error_ : kErrorInvalidHandle);
}

ScHandle FakePlatform::open_service(ScHandle manager, const std::string& name,
                                    std::uint32_t access) {
  calls_.push_back("open_service(" + sc_name(manager) + ", " + name + ", " + hex(access) + ")");
  // No earlier create_service is needed: whether a service exists is decided by the scripted error
  // alone.
  return open_sc(kService, is_sc(manager, kManager) ? open_service_error_ : kErrorInvalidHandle);
}

bool FakePlatform::start_service(ScHandle service, std::uint32_t argc, const char**) {
  calls_.push_back("start_service(" + sc_name(service) + ", " + std::to_string(argc) + ")");
  if (!is_sc(service, kService)) return fail(kErrorInvalidHandle);
  if (start_service_error_ != 0) return fail(start_service_error_);
  return true;
}

bool FakePlatform::delete_service(ScHandle service) {
  calls_.push_back("delete_service(" + sc_name(service) + ")");
  // The handle stays open after the deletion and still needs close_service_handle.
  if (!is_sc(service, kService)) return fail(kErrorInvalidHandle);
  return true;
}

bool FakePlatform::close_service_handle(ScHandle handle) {
  calls_.push_back("close_service_handle(" + sc_name(handle) + ")");
  // Manager and service handles share this map, so one call closes either kind; a second close of
  // the same handle fails.
  if (sc_handles_.erase(handle) == 0) return fail(kErrorInvalidHandle);
  return true;
}

std::uint8_t FakePlatform::port_in(std::uint16_t address) {
  // Direct access needs no open handle and is not touched by fail_device_requests.
  return read_register(Bus::kDirect, address);
}

void FakePlatform::port_out(std::uint16_t address, std::uint8_t value) {
  write_register(Bus::kDirect, address, value);
}

}  // namespace platform

#include "port/LPTIO.h"

namespace {

constexpr std::uint32_t kVersionInfoSize = 148;  // the ANSI version record

constexpr const char* kAdvapiLibrary = "ADVAPI32.DLL";
constexpr const char* kDriverFile = "ZUVUVEDE.SYS";

// Registration of the driver service.
constexpr std::uint32_t kServiceKernelDriver = 1;
constexpr std::uint32_t kServiceDemandStart = 3;
constexpr std::uint32_t kServiceErrorNormal = 1;

// The presence test's patterns, written to the data register in this order.
constexpr std::uint8_t kDataPatterns[] = {0x00, 0x55, 0xAA};

// I/O address of the register a port code names; port numbers other than 1 and 2 go to 0x278.
std::uint16_t io_address(std::uint8_t code) {
  const int port_number = code >> 4;
  const int base = port_number == 1 ? 0x3BC : port_number == 2 ? 0x378 : 0x278;
  return static_cast<std::uint16_t>(base + (code & 7));
}

template <typename Proc>
Proc find_proc(platform::ModuleHandle module, const char* name) {
  return reinterpret_cast<Proc>(platform::current().get_proc_address(module, name));
}

}  // namespace

TLptPortConnection::TLptPortConnection() {
  platform::Platform& os = platform::current();

  // The system family decides how the port is reached.
  platform::OsVersionInfo version;
  version.size = kVersionInfoSize;
  os.get_version(version);
  FIsNT = version.platform_id == platform::kPlatformWin32Nt;

  // First the driver's device.
  FHandle = open_device();

  // An NT system without the device gets the driver started as a service, then a second try.
  if (FHandle == platform::kInvalidHandle && FIsNT) {
    FAdvapi = os.load_library(kAdvapiLibrary);
    if (FAdvapi != 0 && find_service_procs()) start_driver_service();
    FHandle = open_device();
  }

  // The presence test of the three ports; its answers are asked again by the main window.
  if (IsReady()) {
    for (std::uint8_t port : {LptCode1, LptCode2, LptCode3}) PortPresent(port);
  }
}

TLptPortConnection::~TLptPortConnection() {
  if (FHandle != platform::kInvalidHandle) platform::current().close_handle(FHandle);
  if (FServiceStarted && FIsNT && FAdvapi != 0) {
    delete_driver_service();
    platform::current().free_library(FAdvapi);
  }
}

platform::Handle TLptPortConnection::open_device() {
  platform::Platform& os = platform::current();
  os.set_last_error(0);
  return os.create_file(DevicePath, platform::kGenericRead | platform::kGenericWrite,
                        platform::kFileShareRead | platform::kFileShareWrite,
                        platform::kOpenExisting, platform::kFileAttributeNormal);
}

// Looks up the six service functions; false when any is missing, since none may be called then.
bool TLptPortConnection::find_service_procs() {
  FOpenSCManager = find_proc<platform::OpenSCManagerProc>(FAdvapi, "OpenSCManagerA");
  FCloseServiceHandle = find_proc<platform::CloseServiceHandleProc>(FAdvapi, "CloseServiceHandle");
  FCreateService = find_proc<platform::CreateServiceProc>(FAdvapi, "CreateServiceA");
  FStartService = find_proc<platform::StartServiceProc>(FAdvapi, "StartServiceA");
  FOpenService = find_proc<platform::OpenServiceProc>(FAdvapi, "OpenServiceA");
  FDeleteService = find_proc<platform::DeleteServiceProc>(FAdvapi, "DeleteService");
  return FOpenSCManager && FCloseServiceHandle && FCreateService && FStartService && FOpenService &&
         FDeleteService;
}

// Registers the driver service, or opens it when it is registered already, and starts it.
// Whether it starts is not checked: the second device open decides.
void TLptPortConnection::start_driver_service() {
  platform::ScHandle manager = FOpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (manager == 0) return;

  FDriverPath = platform::current().program_folder() + kDriverFile;
  platform::ScHandle service =
      FCreateService(manager, ServiceName, ServiceDisplayName, SERVICE_ALL_ACCESS,
                     kServiceKernelDriver, kServiceDemandStart, kServiceErrorNormal,
                     FDriverPath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (service == 0) service = FOpenService(manager, ServiceName, SERVICE_ALL_ACCESS);
  if (service != 0) {
    FServiceArgs = nullptr;
    FStartService(service, 0, &FServiceArgs);
    FServiceStarted = true;
    FCloseServiceHandle(service);
  }
  FCloseServiceHandle(manager);
}

// Removes the registration without stopping the service first.
void TLptPortConnection::delete_driver_service() {
  platform::ScHandle manager = FOpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (manager == 0) return;
  platform::ScHandle service = FOpenService(manager, ServiceName, SERVICE_ALL_ACCESS);
  if (service != 0) {
    FDeleteService(service);
    FCloseServiceHandle(service);
  }
  FCloseServiceHandle(manager);
}

bool TLptPortConnection::IsReady() const {
  return FHandle != platform::kInvalidHandle || !FIsNT;
}

// Success is judged by the last-error code alone, not by the call's result.
bool TLptPortConnection::send_request(std::uint32_t code, PortIoPair* buffer, std::uint32_t count) {
  platform::Platform& os = platform::current();
  const auto size = static_cast<std::uint32_t>(count * sizeof(PortIoPair));
  std::uint32_t bytes_returned = 0;
  os.set_last_error(0);
  os.device_io_control(FHandle, code, buffer, size, buffer, size, &bytes_returned);
  return os.last_error() == 0;
}

bool TLptPortConnection::ReadPorts(PortIoPair* buffer, std::uint32_t count) {
  if (!IsReady() || count == 0) return false;
  if (FHandle != platform::kInvalidHandle) return send_request(IoctlReadPorts, buffer, count);
  for (std::uint32_t i = 0; i < count; ++i) buffer[i].value = DirectIn(io_address(buffer[i].code));
  return true;
}

bool TLptPortConnection::WritePorts(PortIoPair* buffer, std::uint32_t count) {
  if (!IsReady() || count == 0) return false;
  if (FHandle != platform::kInvalidHandle) return send_request(IoctlWritePorts, buffer, count);
  for (std::uint32_t i = 0; i < count; ++i) DirectOut(io_address(buffer[i].code), buffer[i].value);
  return true;
}

std::uint8_t TLptPortConnection::ReadPort(std::uint8_t port, std::uint8_t reg) {
  PortIoPair pair{static_cast<std::uint8_t>(port | reg), 0};
  ReadPorts(&pair, 1);
  return pair.value;
}

bool TLptPortConnection::WritePort(std::uint8_t port, std::uint8_t reg, std::uint8_t value) {
  PortIoPair pair{static_cast<std::uint8_t>(port | reg), value};
  return WritePorts(&pair, 1);
}

bool TLptPortConnection::PortPresent(std::uint8_t port) {
  // The data register must hold every pattern; once one fails the later ones are still written
  // but not read back.
  const std::uint8_t saved = ReadPort(port, RegData);
  bool ok = true;
  for (std::uint8_t pattern : kDataPatterns) {
    WritePort(port, RegData, pattern);
    if (ok) ok = ReadPort(port, RegData) == pattern;
  }
  WritePort(port, RegData, saved);
  if (ok) return true;

  // Else a control or status register that reads neither all lines low nor all high shows a
  // port (an empty slot reads 0xFF).
  const std::uint8_t control = ReadPort(port, RegControl);
  if (control != 0x00 && control != 0xFF) return true;
  const std::uint8_t status = ReadPort(port, RegStatus);
  return status != 0x00 && status != 0xFF;
}

std::uint8_t TLptPortConnection::DirectIn(std::uint16_t address) {
  return platform::current().port_in(address);
}

void TLptPortConnection::DirectOut(std::uint16_t address, std::uint8_t value) {
  platform::current().port_out(address, value);
}

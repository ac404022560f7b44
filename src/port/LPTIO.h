// Unit LPTIO: access to the parallel-port registers.
//
// TLptPortConnection opens the device of the kernel-mode port driver and reaches the registers
// through its two control requests. On an NT-family system whose device is missing it registers
// the driver as a service, starts it and opens the device again; on a non-NT system without the
// device it executes the processor's port instructions itself. Every call goes through
// platform::current(), on the window thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/service_procs.h"

// The record of both driver requests: a request carries n of them back to back, and its buffer
// is both input and output.
struct PortIoPair {
  std::uint8_t code;   // port code: port number in bits 7..4, register offset in bits 2..0
  std::uint8_t value;  // read: filled in by the driver; write: the byte to write
};
static_assert(sizeof(PortIoPair) == 2, "a request is 2 bytes per record, no padding");

// The driver's device and its control requests (device type 0x22, buffered, any access).
inline constexpr const char* DevicePath = platform::kPortDriverDevice;        // \\.\RezIrizorAruri
inline constexpr std::uint32_t IoctlReadPorts = platform::kReadPortsRequest;  // 0x220050
inline constexpr std::uint32_t IoctlWritePorts = platform::kWritePortsRequest;  // 0x220060

// Port codes of the three ports (bases 0x3BC, 0x378, 0x278) with register offset 0.
inline constexpr std::uint8_t LptCode1 = 0x10;
inline constexpr std::uint8_t LptCode2 = 0x20;
inline constexpr std::uint8_t LptCode3 = 0x30;

// Register offsets.
inline constexpr std::uint8_t RegData = 0;
inline constexpr std::uint8_t RegStatus = 1;
inline constexpr std::uint8_t RegControl = 2;

// Status-register bits 4..7 (connector pins 13, 12, 10, 11; the port inverts bit 7).
inline constexpr std::uint8_t StatusSelect = 0x10;
inline constexpr std::uint8_t StatusPaperEnd = 0x20;
inline constexpr std::uint8_t StatusAck = 0x40;
inline constexpr std::uint8_t StatusBusy = 0x80;

// Access rights asked of the service manager and of the driver service.
inline constexpr std::uint32_t SC_MANAGER_ALL_ACCESS = 0xF003F;
inline constexpr std::uint32_t SERVICE_ALL_ACCESS = 0xF01FF;

inline constexpr const char* ServiceName = "zuvuvede";
inline constexpr const char* ServiceDisplayName = "LPT port direct access service";

class TLptPortConnection {
 public:
  // Create: decides the mode once (device, direct or not ready) and runs the presence test of
  // the three ports when ready. Never fails; ask IsReady.
  TLptPortConnection();
  // Destroy: closes the device and deletes the driver service if this object registered or
  // opened it at creation.
  virtual ~TLptPortConnection();

  TLptPortConnection(const TLptPortConnection&) = delete;
  TLptPortConnection& operator=(const TLptPortConnection&) = delete;

  // False exactly when the device is not open on an NT-family system.
  bool IsReady() const;

  // One request for `count` records: fills each value with the register its code names, or
  // writes each value in buffer order. False when not ready, for a count of 0 (buffer untouched,
  // no request), or when the driver left a last-error code.
  bool ReadPorts(PortIoPair* buffer, std::uint32_t count);
  bool WritePorts(PortIoPair* buffer, std::uint32_t count);

  // One register by port code (LptCode1..3) and offset (RegData, RegStatus, RegControl), one
  // request per call. ReadPort answers whatever value the request left, 0 when none.
  std::uint8_t ReadPort(std::uint8_t port, std::uint8_t reg);
  bool WritePort(std::uint8_t port, std::uint8_t reg, std::uint8_t value);

  // Whether a port answers: its data register reads back 0x00, 0x55 and 0xAA, or else its
  // control or status register reads neither 0x00 nor 0xFF. The data register is restored.
  bool PortPresent(std::uint8_t port);

  // One 8-bit processor port input or output.
  std::uint8_t DirectIn(std::uint16_t address);
  void DirectOut(std::uint16_t address, std::uint8_t value);

 private:
  platform::Handle open_device();
  bool find_service_procs();
  void start_driver_service();
  void delete_driver_service();
  bool send_request(std::uint32_t code, PortIoPair* buffer, std::uint32_t count);

  platform::Handle FHandle = platform::kInvalidHandle;
  bool FIsNT = false;
  bool FServiceStarted = false;  // a service handle was obtained and started: delete at the end
  platform::ModuleHandle FAdvapi = 0;
  std::string FDriverPath;
  const char* FServiceArgs = nullptr;  // the empty argument list of the start request
  platform::OpenSCManagerProc FOpenSCManager = nullptr;
  platform::CloseServiceHandleProc FCloseServiceHandle = nullptr;
  platform::CreateServiceProc FCreateService = nullptr;
  platform::StartServiceProc FStartService = nullptr;
  platform::OpenServiceProc FOpenService = nullptr;
  platform::DeleteServiceProc FDeleteService = nullptr;
};

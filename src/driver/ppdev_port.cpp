/*
 * Carries register accesses to a parallel port device as ioctl calls, picked by register offset
 * from two tables. The system object reports failure as a negative errno value; in the constructor
 * that becomes an exception, later a single message. The object keeps a reference to that system,
 * which must outlive it because the destructor still calls through it.
 */
#include "driver/ppdev_port.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace driver {
namespace {

struct Request {
  unsigned long code;  // 0: the register has no such request
  const char* name;
};

// By register offset: data, status, control.
constexpr std::array<Request, 3> kReadRequests{{
    {PPRDATA, "PPRDATA"},
    {PPRSTATUS, "PPRSTATUS"},
    {PPRCONTROL, "PPRCONTROL"},
}};
constexpr std::array<Request, 3> kWriteRequests{{
    {PPWDATA, "PPWDATA"},
    {0, nullptr},  // the status register is read-only
    {PPWCONTROL, "PPWCONTROL"},
}};

std::system_error os_error(int error, const std::string& call, const std::string& device) {
  return std::system_error(error, std::generic_category(), call + " " + device);
}

}  // namespace

PpdevPort::PpdevPort(std::string device, PpdevSystem& system)
    : device_(std::move(device)), system_(system) {
  const int fd = system_.open(device_);
  if (fd < 0) throw os_error(-fd, "open", device_);
  // A constructor that throws gets no destructor call, so the descriptor must be closed here.
  if (const int result = system_.ioctl(fd, PPCLAIM, nullptr); result < 0) {
    system_.close(fd);
    throw os_error(-result, "ioctl PPCLAIM", device_);
  }
  fd_ = fd;
}

PpdevPort::~PpdevPort() {
  // Releasing needs the descriptor still open, so it comes before the close.
  system_.ioctl(fd_, PPRELEASE, nullptr);
  system_.close(fd_);
}

std::uint8_t PpdevPort::read(Register reg) {
  const Request& request = kReadRequests[static_cast<std::size_t>(reg)];
  std::uint8_t value = 0;
  if (const int result = system_.ioctl(fd_, request.code, &value); result < 0) {
    report_once(request.name, -result);
    return 0xFF;
  }
  return value;
}

void PpdevPort::write(Register reg, std::uint8_t value) {
  const Request& request = kWriteRequests[static_cast<std::size_t>(reg)];
  if (request.code == 0) return;
  if (const int result = system_.ioctl(fd_, request.code, &value); result < 0) {
    report_once(request.name, -result);
  }
}

// One flag covers all requests of this port: after a refused read, a refused write is silent too.
// Without it, a polling program would print a line per access.
void PpdevPort::report_once(const char* request, int error) {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "lptdrv: ioctl %s %s: %s\n", request, device_.c_str(), std::strerror(error));
}

}  // namespace driver

/*
 * Makes the real system calls and folds errno into the return value at once, before another call
 * can overwrite it.
 */
#include "driver/ppdev_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace driver {
namespace {

class PosixPpdevSystem final : public PpdevSystem {
 public:
  int open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
  }
  int ioctl(int fd, unsigned long request, std::uint8_t* arg) override {
    return ::ioctl(fd, request, arg) == 0 ? 0 : -errno;
  }
  void close(int fd) override { ::close(fd); }
};

}  // namespace

PpdevSystem& posix_ppdev_system() {
  // Built on the first call and shared by all callers; it holds no data.
  static PosixPpdevSystem system;
  return system;
}

}  // namespace driver

// The system calls of the ppdev backend, behind a seam so that tests can stand in for a port.
#pragma once

#include <cstdint>
#include <string>

namespace driver {

class PpdevSystem {
 public:
  virtual ~PpdevSystem() = default;
  // open(2) for reading and writing: the descriptor, or -errno.
  virtual int open(const std::string& path) = 0;
  // ioctl(2) with a one-byte argument (nullptr for requests without one): 0, or -errno.
  virtual int ioctl(int fd, unsigned long request, std::uint8_t* arg) = 0;
  virtual void close(int fd) = 0;
};

// The real calls.
PpdevSystem& posix_ppdev_system();

}  // namespace driver

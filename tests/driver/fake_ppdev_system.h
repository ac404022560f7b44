// A scripted stand-in for the ppdev system calls: records every call, answers as set up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "driver/ppdev_system.h"

namespace driver_test {

class FakePpdevSystem final : public driver::PpdevSystem {
 public:
  struct Call {
    std::string name;           // "open <path>", "ioctl", "close"
    unsigned long request = 0;  // ioctl
    int value = -1;             // ioctl: the argument byte on entry, -1 without one
    bool operator==(const Call&) const = default;
  };

  int open(const std::string& path) override {
    calls.push_back({"open " + path});
    return open_result;
  }
  int ioctl(int fd, unsigned long request, std::uint8_t* arg) override {
    calls.push_back({"ioctl", request, arg != nullptr ? *arg : -1});
    if (fd != kFd) return -9;  // EBADF
    if (auto failure = failures.find(request); failure != failures.end()) return failure->second;
    if (auto answer = answers.find(request); answer != answers.end() && arg) *arg = answer->second;
    return 0;
  }
  void close(int fd) override { calls.push_back({"close", 0, fd}); }

  static constexpr int kFd = 7;
  int open_result = kFd;                          // descriptor or -errno
  std::map<unsigned long, int> failures;          // request -> -errno
  std::map<unsigned long, std::uint8_t> answers;  // byte a read request fills in
  std::vector<Call> calls;
};

}  // namespace driver_test

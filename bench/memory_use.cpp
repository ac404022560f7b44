#include "memory_use.h"

#include <fstream>
#include <string>

namespace bench {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in MB; 0 when the line is missing.
double status_mb(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) / 1024.0;
  }
  return 0;
}

}  // namespace

MemoryUse memory_now() {
  return {status_mb("VmRSS"), status_mb("VmHWM")};
}

void reset_peak_memory() {
  std::ofstream("/proc/self/clear_refs") << "5";  // 5 resets the peak resident size
}

}  // namespace bench

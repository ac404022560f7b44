// The process's resident memory, from Linux's /proc/self: what a job's streaming keeps small.
#pragma once

namespace bench {

struct MemoryUse {
  double resident_mb = 0;  // now
  double peak_mb = 0;      // the highest since the process started or the last reset
};

MemoryUse memory_now();

// Starts the peak anew from the resident memory now.
void reset_peak_memory();

}  // namespace bench

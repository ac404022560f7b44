// High-resolution counters behind Platform::performance_counter().
#pragma once

#include <cstdint>

namespace platform {

class Counter {
 public:
  virtual ~Counter() = default;
  // The counter now, in ticks; the step delay polls this.
  virtual std::int64_t read() = 0;
  // Ticks per second.
  virtual std::int64_t frequency() = 0;
  // The time now in nanoseconds, without side effects: time stamps of the simulated machine.
  virtual std::int64_t stamp_ns() = 0;
};

// The real counter: the steady clock in nanosecond ticks.
class SteadyCounter final : public Counter {
 public:
  std::int64_t read() override;
  std::int64_t frequency() override { return 1'000'000'000; }
  std::int64_t stamp_ns() override { return read(); }
};

// A counter that only tests move: by advance(), and by `ticks_per_read` on every read(), so that
// a busy wait on it ends after period / ticks_per_read polls.
class VirtualCounter final : public Counter {
 public:
  explicit VirtualCounter(std::int64_t frequency = 1'000'000, std::int64_t ticks_per_read = 1)
      : frequency_(frequency), ticks_per_read_(ticks_per_read) {}

  std::int64_t read() override {
    std::int64_t value = now_;
    now_ += ticks_per_read_;
    return value;
  }
  std::int64_t frequency() override { return frequency_; }
  std::int64_t stamp_ns() override;

  std::int64_t now() const { return now_; }
  void advance(std::int64_t ticks) { now_ += ticks; }
  void set_frequency(std::int64_t frequency) { frequency_ = frequency; }
  void set_ticks_per_read(std::int64_t ticks) { ticks_per_read_ = ticks; }

 private:
  std::int64_t now_ = 0;
  std::int64_t frequency_;
  std::int64_t ticks_per_read_;
};

}  // namespace platform

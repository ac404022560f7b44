// What the simulated machine did: its events in memory (up to a bound) and in a CSV trace.
//
// Trace lines are `t_ns,axis,dir,x,y,z,spindle` without a header: the counter time in ns, the
// axis X, Y, Z or S (spindle change), the signed steps of the event (0 for S and for a lost
// step), the positions in steps after the event, and the spindle 0/1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/sim_config.h"
#include "platform/counter.h"

namespace driver {

struct SimEvent {
  std::int64_t t_ns = 0;                            // clock.stamp_ns() at the event
  char axis = 'X';                                  // 'X', 'Y', 'Z', or 'S' for a spindle change
  std::int8_t dir = 0;                              // steps of the event; 0 for S and lost steps
  bool spindle = false;                             // spindle after the event
  std::array<std::int64_t, kAxisCount> position{};  // steps after the event
};

// How long a trace line may wait in the buffer while further lines come (counter time).
inline constexpr std::int64_t kTraceLagNs = 100'000'000;

// The trace file only ever receives whole lines: they collect in a buffer, which goes to the
// file when it is full, when its oldest line is kTraceLagNs old as a new one comes, and on
// flush(), so that a reader following the file sees the machine move without one write per step.
class SimRecorder {
 public:
  // Creates `trace_path` unless it is empty; throws std::system_error when that fails.
  SimRecorder(platform::Counter& clock, std::size_t max_events, const std::string& trace_path);
  // Flushes and closes the trace; a write error is reported on stderr.
  ~SimRecorder();
  SimRecorder(const SimRecorder&) = delete;
  SimRecorder& operator=(const SimRecorder&) = delete;

  void record(char axis, int dir, const std::array<std::int64_t, kAxisCount>& position,
              bool spindle);
  // Writes the buffered trace lines to the file. The driver's host calls it when the program
  // waits for the operator; a write error is kept and reported at the end.
  void flush();

  const std::vector<SimEvent>& events() const { return events_; }
  // Events that came after the first max_events.
  std::uint64_t dropped() const { return dropped_; }
  // Forgets the events in memory and the dropped count; the trace goes on.
  void clear();
  // Keeps at most `max_events` events in memory from now on (0: none); the trace goes on.
  void keep_events(std::size_t max_events);

 private:
  void trace(const SimEvent& event);

  platform::Counter& clock_;
  std::size_t max_events_;
  std::vector<SimEvent> events_;
  std::uint64_t dropped_ = 0;
  std::string trace_path_;
  int trace_fd_ = -1;
  std::string pending_;                // whole trace lines not yet in the file
  std::int64_t pending_since_ns_ = 0;  // time stamp of the oldest of them
  int trace_errno_ = 0;                // first write failure, reported at the end
};

}  // namespace driver

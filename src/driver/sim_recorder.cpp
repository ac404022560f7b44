/*
 * Keeps the simulator's events in a capped list in memory and, when a path is given, as text lines
 * in a file. record() stamps an event and feeds both; the cap limits only the list. Lines gather
 * in pending_ and go out through flush(), which record() triggers by size or age. A write error
 * does not stop recording: the first one is held and reported on destruction.
 */
#include "driver/sim_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/files.h"

namespace driver {
namespace {

// Lines wait in a buffer of one page, some 90 of them.
constexpr std::size_t kTraceBufferBytes = 4096;

// Formats one trace line into a fixed buffer, which is long enough for any line.
class LineBuilder {
 public:
  void put(char c) {
    if (end_ != limit()) *end_++ = c;
  }
  void put(std::int64_t value) { end_ = std::to_chars(end_, limit(), value).ptr; }
  const char* data() const { return line_.data(); }
  std::size_t size() const { return static_cast<std::size_t>(end_ - line_.data()); }

 private:
  char* limit() { return line_.data() + line_.size(); }

  // The longest line has four 64-bit numbers of up to 20 characters, a direction of up to 4, two
  // single characters, six commas and the newline: 93 in all.
  std::array<char, 128> line_;
  char* end_ = line_.data();
};

}  // namespace

SimRecorder::SimRecorder(platform::Counter& clock, std::size_t max_events,
                         const std::string& trace_path)
    : clock_(clock), max_events_(max_events), trace_path_(trace_path) {
  if (trace_path_.empty()) return;
  trace_fd_ = ::open(trace_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (trace_fd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "open " + trace_path_);
  }
  pending_.reserve(kTraceBufferBytes);
}

SimRecorder::~SimRecorder() {
  if (trace_fd_ < 0) return;
  flush();
  // Closing can fail too, but an earlier write error takes precedence.
  if (::close(trace_fd_) != 0 && trace_errno_ == 0) trace_errno_ = errno;
  if (trace_errno_ != 0) {
    std::fprintf(stderr, "lptdrv: write %s: %s\n", trace_path_.c_str(),
                 std::strerror(trace_errno_));
  }
}

void SimRecorder::record(char axis, int dir, const std::array<std::int64_t, kAxisCount>& position,
                         bool spindle) {
  const SimEvent event{clock_.stamp_ns(), axis, static_cast<std::int8_t>(dir), spindle, position};
  if (events_.size() < max_events_) {
    events_.push_back(event);
  } else {
    ++dropped_;
  }
  if (trace_fd_ >= 0) trace(event);
}

void SimRecorder::clear() {
  events_.clear();
  dropped_ = 0;
}

void SimRecorder::keep_events(std::size_t max_events) {
  max_events_ = max_events;
  if (events_.size() > max_events_) {
    // The oldest events stay and the tail is cut: with 10 held and a new limit of 4, the last 6
    // count as dropped.
    dropped_ += events_.size() - max_events_;
    events_.resize(max_events_);
    events_.shrink_to_fit();
  }
}

void SimRecorder::flush() {
  if (trace_fd_ < 0 || pending_.empty()) return;
  if (!platform::write_all(trace_fd_, pending_) && trace_errno_ == 0) trace_errno_ = errno;
  // Cleared even after a failed write, so the buffer cannot grow without end.
  pending_.clear();
}

void SimRecorder::trace(const SimEvent& event) {
  LineBuilder line;
  line.put(event.t_ns);
  line.put(',');
  line.put(event.axis);
  line.put(',');
  line.put(std::int64_t{event.dir});
  for (std::int64_t steps : event.position) {
    line.put(',');
    line.put(steps);
  }
  line.put(',');
  line.put(event.spindle ? '1' : '0');
  line.put('\n');
  // Flushing before the append keeps the buffer within its reserved page.
  if (pending_.size() + line.size() > kTraceBufferBytes) flush();
  if (pending_.empty()) pending_since_ns_ = event.t_ns;
  pending_.append(line.data(), line.size());
  // Age is checked only when an event arrives, so the last lines before a quiet spell wait for an
  // outside flush() or the destructor.
  if (event.t_ns - pending_since_ns_ >= kTraceLagNs) flush();
}

}  // namespace driver

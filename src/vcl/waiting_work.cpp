// The queue of work that waits for the slack before a deadline, the costs that each kind of work
// has had, and the application's dispatches that place it.
#include "waiting_work.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include "direct_paint.h"
#include "forms.h"

namespace vcl {

namespace {

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The costs of one kind of work: its estimate is the longest of roughly its last
// kBlocks * kBlockRuns runs (kept as the longest of each block of runs), so that one slow run
// keeps it out of a short slack for a while.
template <std::size_t kBlocks, std::size_t kBlockRuns>
class CostRecord {
 public:
  void add(std::int64_t duration_ns) {
    if (runs_in_block_ == kBlockRuns) {
      block_ = (block_ + 1) % kBlocks;
      longest_[block_] = 0;
      runs_in_block_ = 0;
    }
    longest_[block_] = std::max(longest_[block_], duration_ns);
    ++runs_in_block_;
    known_ = true;
  }
  bool known() const { return known_; }
  std::int64_t estimate_ns() const { return *std::max_element(longest_.begin(), longest_.end()); }

 private:
  std::array<std::int64_t, kBlocks> longest_{};
  std::size_t block_ = 0;
  std::size_t runs_in_block_ = 0;
  bool known_ = false;
};

// Kept clear of a deadline beyond the work's own estimate: the step's own writes follow it.
constexpr std::int64_t kMarginNs = 2'000;

struct Waiting {
  WorkKind kind = WorkKind::Timer;
  const void* owner = nullptr;
  std::function<void()> run;  // timers
  QPointer<QWidget> widget;   // repaints
  QRect region;
  SelfPainting* painting = nullptr;  // a repaint of a widget that paints from a picture
  // ... whose picture is drawn as a piece of work of its own: asked when queued, since the
  // widget may be gone by the time the item is placed.
  bool apart = false;
  bool drawn = false;  // ... and is drawn: only its copy is left

  // The kind of work that runs next for it.
  WorkKind next_kind() const { return apart && !drawn ? WorkKind::Drawing : kind; }
};

class WorkQueue {
 public:
  // --- costs -----------------------------------------------------------------------------------
  // Timers, repaints and drawing run a few times a second; polls thousands of times.
  using WorkCosts = CostRecord<8, 4>;
  using PollCosts = CostRecord<16, 64>;

  WorkCosts& costs(WorkKind kind, const void* owner) {
    for (auto& [key, record] : costs_) {
      if (key.first == kind && key.second == owner) return record;
    }
    costs_.push_back({{kind, owner}, WorkCosts{}});
    return costs_.back().second;
  }
  bool fits(WorkKind kind, const void* owner, std::int64_t now_ns) {
    const WorkCosts& record = costs(kind, owner);
    return record.known() && now_ns + record.estimate_ns() + kMarginNs <= deadline_ns_;
  }
  void record(WorkKind kind, const void* owner, std::int64_t start_ns, std::int64_t duration_ns) {
    if (kind == WorkKind::Poll) {
      poll_costs_.add(duration_ns);
    } else {
      costs(kind, owner).add(duration_ns);
    }
    measured_ns_ += duration_ns;
    if (listener_) listener_({kind, owner, start_ns, duration_ns});
  }
  // Runs `work`, its time kept apart from the poll that ran it.
  void exclude(const std::function<void()>& work) {
    const std::int64_t start = steady_ns();
    const std::int64_t inside_before = measured_ns_;
    work();
    measured_ns_ = inside_before + (steady_ns() - start);
  }
  // Runs `work`, measured as `kind` of `owner`.
  void measure(WorkKind kind, const void* owner, const std::function<void()>& work) {
    const std::int64_t start = steady_ns();
    const std::int64_t inside_before = measured_ns_;
    work();
    const std::int64_t duration = steady_ns() - start;
    // Work measured inside it (a nested dispatch's) is its own; the rest is this run's.
    measured_ns_ = inside_before;
    record(kind, owner, start, duration);
  }

  // --- stepping --------------------------------------------------------------------------------
  bool stepping() const { return stepping_; }
  void set_deadline_in(std::int64_t slack_ns) {
    stepping_ = true;
    deadline_ns_ = steady_ns() + slack_ns;
  }
  // The caller acted: the next placing runs the oldest item whatever its cost.
  void acted() { acted_ = true; }

  // The platform's dispatch of what is pending, measured apart from the work it ran. Within
  // kPollGapNs of the last query of the system it delivers the posted calls alone: a step's two
  // dispatches come a few microseconds apart, the second query would find no new input so soon,
  // and each system call gives a busy host a chance to make the next step late.
  void poll() {
    constexpr std::int64_t kPollGapNs = 20'000;
    const std::int64_t start = steady_ns();
    const bool query = start - last_poll_ns_ >= kPollGapNs;
    if (query) last_poll_ns_ = start;
    const std::int64_t inside_before = measured_ns_;
    if (query) {
      QCoreApplication::processEvents();
    } else {
      QCoreApplication::sendPostedEvents();
    }
    const std::int64_t inside = measured_ns_ - inside_before;
    record(WorkKind::Poll, nullptr, start, std::max<std::int64_t>(0, steady_ns() - start - inside));
  }
  // A further poll comes only some time after the last one: each asks the system for input,
  // and at the rate of a busy wait those calls would push the program's own code and data out
  // of the processor's caches, so that the next handler or repaint ran several times slower. A
  // slack beyond the longest poll worth waiting for always gets one, so that the operator's
  // input stays live also when some poll ran long.
  bool poll_fits(std::int64_t slack_ns) const {
    constexpr std::int64_t kPollSpacingNs = 100'000;
    constexpr std::int64_t kLongestPollNs = 100'000;
    if (steady_ns() - last_poll_ns_ < kPollSpacingNs) return false;
    const std::int64_t cost = poll_costs_.known() ? poll_costs_.estimate_ns() : 0;
    return std::min(cost, kLongestPollNs) + kMarginNs <= slack_ns;
  }

  // --- the queue -------------------------------------------------------------------------------
  // A region within one that waits for the same widget, or around it, joins it; any other is
  // a repaint of its own, so that each part of a control (a status-bar panel) is placed apart.
  void queue_repaint(QWidget* widget, const QRect& region) {
    for (Waiting& item : queue_) {
      if (item.kind != WorkKind::Repaint || item.widget != widget) continue;
      if (item.region.contains(region) || region.contains(item.region)) {
        item.region = item.region.united(region);
        item.drawn = false;
        return;
      }
    }
    SelfPainting* painting = self_painting(widget);
    queue_.push_back({WorkKind::Repaint,
                      widget,
                      {},
                      widget,
                      region,
                      painting,
                      painting != nullptr && painting->draws_apart()});
  }
  // Once per kind and owner: a call that waits already does what a second one would.
  void queue_call(WorkKind kind, const void* owner, std::function<void()> run) {
    for (const Waiting& item : queue_) {
      if (item.kind == kind && item.owner == owner) return;
    }
    queue_.push_back({kind, owner, std::move(run), {}, {}});
  }
  void forget(const void* owner) {
    std::erase_if(queue_, [owner](const Waiting& item) { return item.owner == owner; });
  }
  void run_all_of(const void* owner) {
    run_each([owner](const Waiting& item) { return item.owner == owner; });
  }

  // Runs the queued items that fit before the deadline, oldest first; the first placing after
  // the caller acted runs the oldest whatever its cost.
  void place() {
    bool anyway = std::exchange(acted_, false);
    run_each([this, &anyway](const Waiting& item) {
      const bool now = anyway || fits(item.next_kind(), item.owner, steady_ns());
      if (now) anyway = false;
      return now;
    });
  }

  // Outside stepping again: every queued item goes now, repaints to the platform's own queue.
  void release_all() {
    stepping_ = false;
    acted_ = false;
    while (!queue_.empty()) {
      Waiting item = std::move(queue_.front());
      queue_.erase(queue_.begin());
      if (item.kind == WorkKind::Repaint) {
        if (!item.widget.isNull()) item.widget->update(item.region);
      } else {
        measure(item.kind, item.owner, item.run);
      }
    }
  }

  std::function<void(const WorkRun&)> listener_;

 private:
  // Runs, oldest first, each queued item that `chosen` takes at its turn.
  template <class Choice>
  void run_each(Choice chosen) {
    for (std::size_t i = 0; i < queue_.size();) {
      if (!chosen(queue_[i])) {
        ++i;
        continue;
      }
      Waiting item = std::move(queue_[i]);
      queue_.erase(queue_.begin() + static_cast<long>(i));
      run_placed(item);
      i = 0;  // the item may have queued or run others
    }
  }

  void run_placed(Waiting& item) {
    if (item.kind != WorkKind::Repaint) {
      measure(item.kind, item.owner, item.run);
      return;
    }
    if (item.widget.isNull()) return;
    QWidget* widget = item.widget;
    if (item.next_kind() == WorkKind::Drawing) {
      // The picture first; its copy waits at the front of the queue for a slack of its own.
      measure(WorkKind::Drawing, widget,
              [widget, &item] { draw_picture(widget, *item.painting, item.region); });
      item.drawn = true;
      queue_.insert(queue_.begin(), std::move(item));
      return;
    }
    // Painted now, and only this control's region: nothing else is marked for the window.
    measure(WorkKind::Repaint, widget, [widget, &item] {
      if (item.drawn) {
        copy_to_screen(widget, item.painting, item.region);
      } else {
        repaint_now(widget, item.painting, item.region);
      }
    });
  }

  std::vector<std::pair<std::pair<WorkKind, const void*>, WorkCosts>> costs_;
  PollCosts poll_costs_;
  std::vector<Waiting> queue_;  // a few items: it keeps its room, so queueing allocates nothing
  bool stepping_ = false;
  bool acted_ = false;
  std::int64_t deadline_ns_ = 0;
  std::int64_t last_poll_ns_ = 0;
  std::int64_t measured_ns_ = 0;  // total of measured runs, to tell a poll's own time
};

WorkQueue& work_queue() {
  static WorkQueue queue;
  return queue;
}

}  // namespace

void SetWorkListener(std::function<void(const WorkRun& run)> listener) {
  work_queue().listener_ = std::move(listener);
}

void request_repaint(QWidget* widget, const QRect& region) {
  if (widget == nullptr) return;
  if (work_queue().stepping()) {
    work_queue().queue_repaint(widget, region);
  } else {
    widget->update(region);
  }
}

void request_repaint(QWidget* widget) {
  if (widget != nullptr) request_repaint(widget, widget->rect());
}

void run_timer(const void* timer, const std::function<void()>& handler) {
  WorkQueue& queue = work_queue();
  if (queue.stepping() && !queue.fits(WorkKind::Timer, timer, steady_ns())) {
    queue.queue_call(WorkKind::Timer, timer, handler);
    return;
  }
  queue.measure(WorkKind::Timer, timer, handler);
}

void run_piece(const void* owner, std::function<void()> work) {
  WorkQueue& queue = work_queue();
  if (queue.stepping()) {
    queue.queue_call(WorkKind::Screen, owner, std::move(work));
  } else {
    queue.measure(WorkKind::Screen, owner, work);
  }
}

bool defer_drawing(const void* owner, std::function<void()> draw) {
  WorkQueue& queue = work_queue();
  if (!queue.stepping()) return false;
  queue.queue_call(WorkKind::Drawing, owner, std::move(draw));
  return true;
}

void run_waiting_work_of(const void* owner) {
  work_queue().run_all_of(owner);
}

void forget_work(const void* owner) {
  work_queue().forget(owner);
}

void run_handler(const std::function<void()>& handler) {
  work_queue().exclude(handler);
}

void release_waiting_work() {
  work_queue().release_all();
}

void TApplication::ProcessMessagesWithin(std::int64_t slack_ns) {
  WorkQueue& queue = work_queue();
  queue.set_deadline_in(slack_ns);
  queue.poll();
  queue.place();
}

void TApplication::ProcessMessagesBeforeDeadline() {
  WorkQueue& queue = work_queue();
  if (!queue.stepping()) {
    ProcessMessages();
    return;
  }
  queue.poll();
  queue.place();
}

bool TApplication::DispatchFits(std::int64_t slack_ns) const {
  return work_queue().poll_fits(slack_ns);
}

void TApplication::SetNextDeadline(std::int64_t slack_ns) {
  WorkQueue& queue = work_queue();
  queue.set_deadline_in(slack_ns);
  queue.acted();
}

}  // namespace vcl

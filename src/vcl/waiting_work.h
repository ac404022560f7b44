// Work that can wait for the slack before a deadline: timer ticks and repaints of the toolkit's
// own controls. While the program steps a motor (from a dispatch that names a deadline until a
// dispatch that names none, or a message loop's next wait), such work is queued, and the
// dispatches place it where the cost it has had so far fits before the deadline; at any other
// time it runs at once, as it always did.
#pragma once

#include <cstdint>
#include <functional>

class QRect;
class QWidget;

namespace vcl {

// What one measured run of waiting work was.
enum class WorkKind {
  Poll,     // the platform's dispatch of input and posted calls, without the work below
  Timer,    // a timer's handler
  Repaint,  // the repaint of one control
  Drawing,  // a line on a lasting picture, or a control's picture ahead of its copy
  Screen,   // a piece of a handler's screen work
};

struct WorkRun {
  WorkKind kind = WorkKind::Poll;
  const void* owner = nullptr;  // the timer, the widget repainted or the canvas drawn on
  std::int64_t start_ns = 0;    // steady clock
  std::int64_t duration_ns = 0;
};

// Benchmarks: `listener` hears of every measured run, on the window thread; an empty one stops.
void SetWorkListener(std::function<void(const WorkRun& run)> listener);

// The toolkit's own controls ask for their repaints here: at once outside stepping, else queued
// (one region per widget) for the dispatch to place.
void request_repaint(QWidget* widget, const QRect& region);
void request_repaint(QWidget* widget);

// A timer's tick: runs `handler` at once, measured, or queues it (once per timer) when stepping
// and its cost does not fit in the slack left.
void run_timer(const void* timer, const std::function<void()>& handler);

// A piece of a handler's screen work, `owner` naming it: while stepping, queued (once per owner)
// for the dispatch to place apart from the rest of the handler; at any other time run now.
void run_piece(const void* owner, std::function<void()> work);

// Drawing on a canvas (`owner`): queued when stepping, once per canvas (true), else left to the
// caller (false).
bool defer_drawing(const void* owner, std::function<void()> draw);
// Runs now, oldest first, whatever waits for `owner`.
void run_waiting_work_of(const void* owner);
// Drops whatever waits for `owner`, when it is destroyed.
void forget_work(const void* owner);

// Runs an event handler; its time is its own, not that of the platform's dispatch that ran it.
void run_handler(const std::function<void()>& handler);

// Ends stepping: everything queued runs now, the repaints through the platform's own queue.
// Every dispatch that names no deadline and every wait of a message loop does this first.
void release_waiting_work();

}  // namespace vcl

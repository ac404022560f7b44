// Timers, images and scroll boxes.
#pragma once

#include <memory>

#include "controls.h"
#include "graphics.h"

class QTimer;

namespace vcl {

// A timer of the window thread. Tests switch the real ticking off for the whole program
// (SetTicking(false)) and call Fire() instead.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // One tick: runs OnTimer as the timer does.
  void Fire();
  TNotifyEvent OnTimer;

  static void SetTicking(bool ticking);
  // Timers tick only once the message loop runs: TApplication::Run calls this first. A modal
  // dialog shown before (during a form's creation) dispatches no tick.
  static void MessageLoopStarted();

 private:
  void update_timer();
  std::unique_ptr<QTimer> timer_;
  int interval_ = 1000;
  bool enabled_ = true;
};

// An image control showing a picture; drawing on its canvas repaints only the touched region.
class TImage : public TControl {
 public:
  TImage(TComponent* owner, TWinControl* parent, int picture_width, int picture_height);
  ~TImage() override;
  TCanvas* Canvas();
  // Empties the picture: drawing afterwards starts from a white picture of the control's
  // present size.
  void ClearPicture();

 private:
  class Picture;
  std::unique_ptr<Picture> picture_;
};

// A scroll box; its scroll ranges are the size of the area it scrolls over.
class TScrollBox : public TWinControl {
 public:
  TScrollBox(TComponent* owner, TWinControl* parent);
  ~TScrollBox() override;
  QWidget* client() const override;
  void SetVertRange(int range);
  void SetHorzRange(int range);
  int VertRange() const;
  int HorzRange() const;
  // A position set before the box was first shown is taken once it is shown with the range for
  // it (the desktop's box knows its size from the start); afterwards a position is clamped to
  // the range at once.
  void SetVertPosition(int position);
  int VertPosition() const;  // the position shown
  // The part of the area scrolled over that is in view.
  int ClientWidth() const;
  int ClientHeight() const;

 private:
  class StartPosition;
  StartPosition* start_position_;  // a child of the box's widget
};

}  // namespace vcl

// Painting an opaque control straight into its window's backing store, past the platform's
// repaint of the window: for the few controls that a step delay repaints within its slack.
#pragma once

#include <QPoint>
#include <QRegion>

#include <cstdint>

class QImage;
class QRect;
class QWidget;

namespace vcl {

// A control's widget that shows a picture of its own, pixel for pixel from its top-left corner.
class SelfPainting {
 public:
  // Brings `area` (in the widget's coordinates) of the picture up to date.
  virtual void draw_picture(const QRect& area) = 0;
  // The picture as last drawn; null when there is none.
  virtual const QImage* drawn_picture() const = 0;
  // Drawing the picture costs enough to run as a piece of work of its own, ahead of its copy.
  virtual bool draws_apart() const { return false; }

  // Where the widget shows in its window, as the copy last found it: it stands while no widget
  // has moved, resized, shown, hidden, restacked or changed parents since.
  struct Place {
    std::uint64_t layout = 0;  // the layout it was found in; 0: none yet
    QRegion visible;           // widget coordinates
    QPoint origin;             // of the widget, in the window
  };
  Place place;

 protected:
  ~SelfPainting() = default;
};

// The widget's picture drawn and copied as the two pieces of a repaint placed while stepping:
// true for a widget whose drawing runs apart from its copy.
bool draws_apart(QWidget* widget);
// Brings `region` of a self-painting widget's picture up to date; nothing for any other widget.
void draw_picture(QWidget* widget, const QRect& region);

// Shows `region` of `widget` now: the pixels of its picture as drawn copied straight into the
// window's backing store, when the widget paints itself from a picture and the store can take
// them; else through the platform's own repaint.
void copy_to_screen(QWidget* widget, const QRect& region);

// Paints `region` of `widget` now: its picture drawn, then copied to the screen.
void repaint_now(QWidget* widget, const QRect& region);

}  // namespace vcl

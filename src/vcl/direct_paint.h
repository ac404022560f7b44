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

// The widget as one that paints itself from a picture; null for any other.
SelfPainting* self_painting(QWidget* widget);

// Brings `region` of the widget's picture up to date, when the widget shows.
void draw_picture(QWidget* widget, SelfPainting& painting, const QRect& region);

// Shows `region` of `widget` now: the pixels of its picture as drawn copied straight into the
// window's backing store, when the widget paints itself from a picture (`painting`) and the
// store can take them; else through the platform's own repaint.
void copy_to_screen(QWidget* widget, SelfPainting* painting, const QRect& region);

// Paints `region` of `widget` now: its picture drawn, then shown.
void repaint_now(QWidget* widget, SelfPainting* painting, const QRect& region);

}  // namespace vcl

// Painting an opaque control straight into its window's backing store, past the platform's
// repaint of the window: for the few controls that a step delay repaints within its slack.
#pragma once

class QImage;
class QRect;
class QRegion;
class QWidget;

namespace vcl {

// A control's widget that shows a picture of its own, pixel for pixel from its top-left corner.
class SelfPainting {
 public:
  // The picture with `area` (in the widget's coordinates) up to date; null when the picture
  // does not cover the area.
  virtual const QImage* picture_of(const QRect& area) = 0;

 protected:
  ~SelfPainting() = default;
};

// Paints `region` of `widget` now: its pixels copied straight into the window's backing store,
// and shown, when the widget paints itself from a picture and the store can take them; else
// through the platform's own repaint.
void repaint_now(QWidget* widget, const QRegion& region);

}  // namespace vcl

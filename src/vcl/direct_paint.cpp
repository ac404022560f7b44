// Painting an opaque control straight into its window's backing store: a copy of the control's
// own pixels, without a painter, so that the repaint touches little beyond those pixels.
#include "direct_paint.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace vcl {

namespace {

// 32-bit pixels that an opaque picture can be copied into as they are.
bool takes_rgb32(const QImage& image) {
  const QImage::Format format = image.format();
  return image.devicePixelRatio() == 1 &&
         (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
          format == QImage::Format_ARGB32_Premultiplied);
}

void copy_pixels(const QImage& source, QPoint from, QImage& target, const QRect& to) {
  const auto bytes = static_cast<std::size_t>(to.width()) * sizeof(QRgb);
  for (int row = 0; row < to.height(); ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + row));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(to.top() + row));
    std::memcpy(out + to.left(), in + from.x(), bytes);
  }
}

// False when the window's backing store cannot take the pixels now.
bool copy_into_store(QWidget* widget, SelfPainting& painting, const QRegion& region) {
  if (!widget->isVisible() || !widget->updatesEnabled()) return false;
  QWidget* window = widget->window();
  QWindow* handle = window->windowHandle();
  QBackingStore* store = window->backingStore();
  if (handle == nullptr || store == nullptr || !handle->isExposed()) return false;
  // Only what shows of it: not beyond its parents, not under a sibling above it.
  const QRegion shown = region & widget->visibleRegion();
  if (shown.isEmpty()) return true;
  const QImage* picture = painting.drawn_picture();
  if (picture == nullptr || picture->format() != QImage::Format_RGB32 ||
      picture->devicePixelRatio() != 1 || !picture->rect().contains(shown.boundingRect())) {
    return false;
  }
  const QPoint origin = widget->mapTo(window, QPoint(0, 0));
  const QRegion on_window = shown.translated(origin);
  store->beginPaint(on_window);
  QPaintDevice* device = store->paintDevice();
  auto* target = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  const bool fits = target != nullptr && takes_rgb32(*target) &&
                    target->rect().contains(on_window.boundingRect());
  if (fits) {
    for (const QRect& part : on_window) {
      copy_pixels(*picture, part.topLeft() - origin, *target, part);
    }
  }
  store->endPaint();
  if (fits) store->flush(on_window, handle);
  return fits;
}

}  // namespace

bool draws_apart(QWidget* widget) {
  const auto* painting = dynamic_cast<SelfPainting*>(widget);
  return painting != nullptr && painting->draws_apart();
}

void draw_picture(QWidget* widget, const QRegion& region) {
  if (!widget->isVisible()) return;  // drawn when it shows
  if (auto* painting = dynamic_cast<SelfPainting*>(widget)) {
    painting->draw_picture(region.boundingRect());
  }
}

void copy_to_screen(QWidget* widget, const QRegion& region) {
  auto* painting = dynamic_cast<SelfPainting*>(widget);
  if (painting == nullptr || !copy_into_store(widget, *painting, region)) widget->repaint(region);
}

void repaint_now(QWidget* widget, const QRegion& region) {
  draw_picture(widget, region);
  copy_to_screen(widget, region);
}

}  // namespace vcl

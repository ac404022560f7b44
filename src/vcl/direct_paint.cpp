// Painting an opaque control straight into its window's backing store: a copy of the control's
// own pixels, without a painter, so that the repaint touches little beyond those pixels.
#include "direct_paint.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstring>

#include "pixel_rows.h"

namespace vcl {

namespace {

// 32-bit pixels that an opaque picture can be copied into as they are.
bool takes_rgb32(const QImage& image) {
  return image.devicePixelRatio() == 1 && holds_32bit_pixels(image);
}

void copy_pixels(const QImage& source, QPoint from, QImage& target, const QRect& to) {
  const auto bytes = static_cast<std::size_t>(to.width()) * sizeof(QRgb);
  for (int row = 0; row < to.height(); ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + row));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(to.top() + row));
    std::memcpy(out + to.left(), in + from.x(), bytes);
  }
}

// Counts the changes of any widget's place, size, visibility, stacking or parent, as the
// application delivers them: a widget's visible region and place stay as found while the count
// stands.
class LayoutChanges final : public QObject {
 public:
  using QObject::QObject;

  static std::uint64_t count() {
    static QPointer<LayoutChanges> watching;
    QCoreApplication* application = QCoreApplication::instance();
    if (watching.isNull() || watching->parent() != application) {
      watching = new LayoutChanges(application);  // lives as long as the application
      application->installEventFilter(watching);
      ++count_;
    }
    return count_;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
      case QEvent::ZOrderChange:
      case QEvent::ParentChange:
      case QEvent::ChildAdded:
      case QEvent::ChildRemoved:
        if (watched->isWidgetType()) ++count_;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static inline std::uint64_t count_ = 0;
};

// The widget's place as found in the present layout.
const SelfPainting::Place& place_of(QWidget* widget, SelfPainting& painting) {
  const std::uint64_t layout = LayoutChanges::count();
  if (painting.place.layout != layout) {
    painting.place = {layout, widget->visibleRegion(),
                      widget->mapTo(widget->window(), QPoint(0, 0))};
  }
  return painting.place;
}

// False when the window's backing store cannot take the pixels now.
bool copy_into_store(QWidget* widget, SelfPainting& painting, const QRect& region) {
  if (!widget->isVisible() || !widget->updatesEnabled()) return false;
  QWidget* window = widget->window();
  QWindow* handle = window->windowHandle();
  QBackingStore* store = window->backingStore();
  if (handle == nullptr || store == nullptr || !handle->isExposed()) return false;
  // Only what shows of it: not beyond its parents, not under a sibling above it.
  const SelfPainting::Place& place = place_of(widget, painting);
  const QPoint origin = place.origin;
  QRegion on_window;
  if (place.visible.rectCount() == 1) {  // most often: one rectangle, no region arithmetic
    const QRect shown = place.visible.boundingRect() & region;
    if (shown.isEmpty()) return true;
    on_window = shown.translated(origin);
  } else {
    const QRegion shown = place.visible & region;
    if (shown.isEmpty()) return true;
    on_window = shown.translated(origin);
  }
  const QImage* picture = painting.drawn_picture();
  if (picture == nullptr || picture->format() != QImage::Format_RGB32 ||
      picture->devicePixelRatio() != 1 ||
      !picture->rect().contains(on_window.boundingRect().translated(-origin))) {
    return false;
  }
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

SelfPainting* self_painting(QWidget* widget) {
  return dynamic_cast<SelfPainting*>(widget);
}

void draw_picture(QWidget* widget, SelfPainting& painting, const QRect& region) {
  if (widget->isVisible()) painting.draw_picture(region);  // else drawn when it shows
}

void copy_to_screen(QWidget* widget, SelfPainting* painting, const QRect& region) {
  if (painting == nullptr || !copy_into_store(widget, *painting, region)) widget->repaint(region);
}

void repaint_now(QWidget* widget, SelfPainting* painting, const QRect& region) {
  if (painting != nullptr) draw_picture(widget, *painting, region);
  copy_to_screen(widget, painting, region);
}

}  // namespace vcl

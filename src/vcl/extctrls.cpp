// Timers over QTimer, image controls showing a picture, and scroll boxes.
#include "extctrls.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

#include "direct_paint.h"
#include "qt_glue.h"
#include "waiting_work.h"

namespace vcl {

namespace {

bool ticking = true;
bool loop_started = false;

std::vector<TTimer*>& all_timers() {
  static std::vector<TTimer*> timers;
  return timers;
}

// Paints the picture of an image control, only where the screen needs it. Opaque: where the
// control reaches beyond its picture it paints white, so a repaint paints nothing beneath.
class ImageWidget final : public QWidget, public SelfPainting {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  void set_picture(const QImage* picture) { picture_ = picture; }

  void draw_picture(const QRect&) override {}  // drawn on by its canvas
  const QImage* drawn_picture() const override { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect shown = picture_ != nullptr ? area.intersected(picture_->rect()) : QRect();
    if (shown != area) painter.fillRect(area, Qt::white);
    if (!shown.isEmpty()) painter.drawImage(shown, *picture_, shown);
  }

 private:
  const QImage* picture_ = nullptr;
};

QScrollArea* area_of(const TScrollBox* box) {
  return static_cast<QScrollArea*>(box->widget());
}

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    run_timer(this, [this] {
      dispatch([this] {
        if (OnTimer) OnTimer(this);
      });
    });
  });
  all_timers().push_back(this);
  update_timer();
}

TTimer::~TTimer() {
  forget_work(this);
  std::erase(all_timers(), this);
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  update_timer();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  update_timer();
}

void TTimer::Fire() {
  if (enabled_)
    dispatch([this] {
      if (OnTimer) OnTimer(this);
    });
}

void TTimer::SetTicking(bool on) {
  ticking = on;
  for (TTimer* timer : all_timers()) timer->update_timer();
}

void TTimer::MessageLoopStarted() {
  loop_started = true;
  for (TTimer* timer : all_timers()) timer->update_timer();
}

void TTimer::update_timer() {
  if (enabled_ && interval_ > 0 && ticking && loop_started) {
    timer_->start(interval_);
  } else {
    timer_->stop();
  }
}

// The picture of an image control; a drawing asks the screen to repaint what it touched.
class TImage::Picture final : public TCanvas {
 public:
  Picture(int width, int height, QWidget* widget)
      : image_(std::max(0, width), std::max(0, height), QImage::Format_RGB32), widget_(widget) {
    image_.fill(Qt::white);
  }
  const QImage* image() const { return &image_; }
  // A new white picture of the control's present size.
  void clear() {
    if (!widget_.isNull() && widget_->size() != image_.size()) {
      image_ = QImage(widget_->size(), QImage::Format_RGB32);
    }
    image_.fill(Qt::white);
    if (!widget_.isNull()) widget_->update();
  }

 protected:
  QImage* picture() const override { return &image_; }
  bool defers_lines() const override { return true; }
  void changed(const TRect& region) override {
    if (!widget_.isNull()) {
      request_repaint(widget_, QRect(region.Left, region.Top, region.Right - region.Left,
                                     region.Bottom - region.Top));
    }
  }

 private:
  mutable QImage image_;
  QPointer<QWidget> widget_;
};

TImage::TImage(TComponent* owner, TWinControl* parent, int picture_width, int picture_height)
    : TControl(owner, parent, new ImageWidget(client_of(parent))),
      picture_(std::make_unique<Picture>(picture_width, picture_height, widget())) {
  static_cast<ImageWidget*>(widget())->set_picture(picture_->image());
}

TImage::~TImage() {
  if (widget() != nullptr) static_cast<ImageWidget*>(widget())->set_picture(nullptr);
}

TCanvas* TImage::Canvas() {
  return picture_.get();
}
void TImage::ClearPicture() {
  picture_->clear();
}

// Qt's scroll area learns its size, and so its scroll ranges, only when shown: a vertical position
// set before is kept here and given to the scroll bar as soon as the shown area can take it, or
// dropped when the operator scrolls first.
class TScrollBox::StartPosition final : public QObject {
 public:
  explicit StartPosition(QScrollArea* area) : QObject(area), bar_(area->verticalScrollBar()) {
    area->installEventFilter(this);
    QObject::connect(bar_, &QScrollBar::rangeChanged, this, [this] { take(); });
    QObject::connect(bar_, &QScrollBar::actionTriggered, this, [this] { wanted_.reset(); });
  }

  void set(int position) {
    bar_->setValue(position);
    if (shown_) {
      wanted_.reset();
    } else {
      wanted_ = position;
    }
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      shown_ = true;
      take();
    }
    return false;
  }

 private:
  void take() {
    if (!wanted_) return;
    bar_->setValue(*wanted_);
    if (shown_ && bar_->value() == *wanted_) wanted_.reset();
  }

  QScrollBar* bar_;
  std::optional<int> wanted_;
  bool shown_ = false;
};

// The client is the area scrolled over; its size gives the scroll ranges.
TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, new QScrollArea(client_of(parent))),
      start_position_(new StartPosition(area_of(this))) {
  auto* client_area = new QWidget;
  client_area->resize(0, 0);
  area_of(this)->setWidget(client_area);
  client_area->show();
}

TScrollBox::~TScrollBox() = default;

QWidget* TScrollBox::client() const {
  return area_of(this)->widget();
}

void TScrollBox::SetVertRange(int range) {
  client()->resize(client()->width(), std::max(0, range));
}
void TScrollBox::SetHorzRange(int range) {
  client()->resize(std::max(0, range), client()->height());
}
int TScrollBox::VertRange() const {
  return client()->height();
}
int TScrollBox::HorzRange() const {
  return client()->width();
}
void TScrollBox::SetVertPosition(int position) {
  start_position_->set(position);
}
int TScrollBox::VertPosition() const {
  return area_of(this)->verticalScrollBar()->value();
}
int TScrollBox::ClientWidth() const {
  return area_of(this)->viewport()->width();
}
int TScrollBox::ClientHeight() const {
  return area_of(this)->viewport()->height();
}

}  // namespace vcl

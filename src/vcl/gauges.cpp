// The progress gauge: a frame, a bar of the fore colour and the percentage, painted by itself.
#include "gauges.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>

#include "direct_paint.h"
#include "qt_glue.h"
#include "waiting_work.h"

namespace vcl {

namespace {

constexpr int kMaxProgress = 100;

// Paints from a picture of each progress value, drawn once for the gauge's present size,
// colour, text and font: text drawing would cost a repaint many times over.
class GaugeWidget final : public QWidget, public SelfPainting {
 public:
  // Opaque: its paint covers every pixel, so a repaint paints its own rectangle alone and
  // nothing beneath it.
  GaugeWidget(QWidget* parent, const TGauge* gauge) : QWidget(parent), gauge_(gauge) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // The whole gauge is one picture, whatever the area: the picture of each progress value is
  // drawn at once, at the first paint of a look (the window's first showing).
  void draw_picture(const QRect&) override {
    const Look look{size(), gauge_->ForeColor(), gauge_->ShowText()};
    if (look == look_) return;
    for (int progress = 0; progress <= kMaxProgress; ++progress) {
      pictures_[static_cast<std::size_t>(progress)] = draw(progress);
    }
    look_ = look;
  }
  const QImage* drawn_picture() const override {
    return &pictures_[static_cast<std::size_t>(gauge_->Progress())];
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) look_ = {};  // the pictures are drawn anew
    QWidget::changeEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    // On a screen of another pixel ratio (a repaint always follows), the pictures are drawn anew.
    if (pictures_[0].devicePixelRatio() != devicePixelRatioF()) look_ = {};
    draw_picture(event->rect());
    QPainter(this).drawImage(0, 0, *drawn_picture());
  }

 private:
  struct Look {
    QSize size;
    TColor fore_color = clBlack;
    bool show_text = true;
    bool operator==(const Look&) const = default;
  };

  QImage draw(int progress) const {
    // Opaque, as the screen's own pictures: the paint is a plain copy.
    QImage picture(size() * devicePixelRatioF(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&picture);
    painter.setFont(font());
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(inside, Qt::white);
    const int filled = inside.width() * progress / kMaxProgress;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    painter.fillRect(bar, to_qcolor(gauge_->ForeColor()));
    if (gauge_->ShowText()) {
      // The text in black over the empty part and in the background colour over the bar.
      const QString text = QString::number(progress) + '%';
      painter.setPen(Qt::black);
      painter.drawText(inside, Qt::AlignCenter, text);
      painter.setClipRect(bar);
      painter.setPen(Qt::white);
      painter.drawText(inside, Qt::AlignCenter, text);
    }
    return picture;
  }

  const TGauge* gauge_;
  Look look_;
  std::array<QImage, kMaxProgress + 1> pictures_;
};

}  // namespace

TGauge::TGauge(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new GaugeWidget(client_of(parent), this)) {}

void TGauge::SetProgress(int progress) {
  progress = std::clamp(progress, 0, kMaxProgress);
  if (progress == progress_) return;
  progress_ = progress;
  request_repaint(widget());
}

void TGauge::SetForeColor(TColor color) {
  if (color == fore_color_) return;
  fore_color_ = color;
  request_repaint(widget());
}

void TGauge::SetShowText(bool show) {
  if (show == show_text_) return;
  show_text_ = show;
  request_repaint(widget());
}

}  // namespace vcl

// The progress gauge: a frame, a bar of the fore colour and the percentage, painted by itself.
#include "gauges.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "qt_glue.h"

namespace vcl {

namespace {

constexpr int kMaxProgress = 100;

class GaugeWidget final : public QWidget {
 public:
  GaugeWidget(QWidget* parent, const TGauge* gauge) : QWidget(parent), gauge_(gauge) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(inside, Qt::white);
    const int filled = inside.width() * gauge_->Progress() / kMaxProgress;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    painter.fillRect(bar, to_qcolor(gauge_->ForeColor()));
    if (gauge_->ShowText()) {
      // The text in black over the empty part and in the background colour over the bar.
      const QString text = QString::number(gauge_->Progress()) + '%';
      painter.setPen(Qt::black);
      painter.drawText(inside, Qt::AlignCenter, text);
      painter.setClipRect(bar);
      painter.setPen(Qt::white);
      painter.drawText(inside, Qt::AlignCenter, text);
    }
  }

 private:
  const TGauge* gauge_;
};

}  // namespace

TGauge::TGauge(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new GaugeWidget(client_of(parent), this)) {}

void TGauge::SetProgress(int progress) {
  progress = std::clamp(progress, 0, kMaxProgress);
  if (progress == progress_) return;
  progress_ = progress;
  widget()->update();
}

void TGauge::SetForeColor(TColor color) {
  if (color == fore_color_) return;
  fore_color_ = color;
  widget()->update();
}

void TGauge::SetShowText(bool show) {
  if (show == show_text_) return;
  show_text_ = show;
  widget()->update();
}

}  // namespace vcl

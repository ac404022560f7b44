// The status bar: panels painted into a picture, owner-drawn ones by the program.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "comctrls.h"
#include "direct_paint.h"
#include "qt_glue.h"
#include "waiting_work.h"

namespace vcl {

namespace {

constexpr int kPanelTop = 2;  // the bar's edge above the panels
constexpr int kPanelGap = 2;  // between a panel's frame and the next panel

QRect to_qrect(const TRect& rect) {
  return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

}  // namespace

// The canvas of the panels while they are painted, and the painting itself.
class TStatusBar::Surface final : public TCanvas, public QWidget, public SelfPainting {
 public:
  // Opaque: a repaint copies its region of the picture and paints nothing beneath.
  Surface(TStatusBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Paints the panels that meet `area` into `target`, a picture of the bar's size.
  void paint(QImage& target, const QRect& area) {
    target_ = &target;
    const TFont font = bar_->Font();
    fill_pixels(target, area, to_qcolor(clBtnFace));
    for (TStatusPanel& panel : bar_->panels_) {
      const TRect rect = bar_->PanelRect(panel.Index);
      if (!to_qrect(rect).adjusted(-1, -1, 1, 1).intersects(area)) continue;
      paint_frame(target, rect);
      Brush.Color = clBtnFace;
      Font = font;
      if (panel.Style == TStatusPanelStyle::psText) {
        TextOut(rect.Left + 2, rect.Top, panel.Text);
      } else if (bar_->OnDrawPanel) {
        // By reference: the call is made while a motor steps, and a copy would allocate.
        const auto draw_panel = [this, &panel, &rect] { bar_->OnDrawPanel(bar_, &panel, rect); };
        dispatch(std::ref(draw_panel));
      }
    }
    target_ = &empty_;
  }

  // The screen's copy, with the panels that meet `area` painted anew: text drawing, so a piece
  // of work of its own while stepping.
  void draw_picture(const QRect& area) override {
    if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_RGB32);
    if (!picture_.isNull()) paint(picture_, area);
  }
  const QImage* drawn_picture() const override { return &picture_; }
  bool draws_apart() const override { return true; }

 protected:
  QImage* picture() const override { return target_; }

  void paintEvent(QPaintEvent* event) override {
    const QRect area = event->rect();
    draw_picture(area);
    QPainter(this).drawImage(area, picture_, area);
  }

 private:
  // A sunken frame just outside the panel's rectangle: grey lines along its top and left edge,
  // then white ones along its bottom and right edge, each pixel of them.
  static void paint_frame(QImage& target, const TRect& rect) {
    const QRect frame = to_qrect(rect).adjusted(-1, -1, 1, 1);
    const QColor grey = to_qcolor(clGray);
    const QColor white = to_qcolor(clWhite);
    fill_pixels(target, QRect(frame.left(), frame.top(), frame.width(), 1), grey);
    fill_pixels(target, QRect(frame.left(), frame.top(), 1, frame.height()), grey);
    fill_pixels(target, QRect(frame.left(), frame.bottom(), frame.width(), 1), white);
    fill_pixels(target, QRect(frame.right(), frame.top(), 1, frame.height()), white);
  }

  TStatusBar* bar_;
  QImage picture_;  // the screen's copy, kept between paints
  QImage empty_;
  QImage* target_ = &empty_;
};

// The surface is the bar's widget too, so it lives exactly as long as the widget.
TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new Surface(this, client_of(parent))),
      surface_(static_cast<Surface*>(widget())) {}

TStatusBar::~TStatusBar() = default;

TStatusPanel& TStatusBar::AddPanel(int width, TStatusPanelStyle style, const std::string& text) {
  panels_.push_back({PanelCount(), width, style, text});
  widget()->update();
  return panels_.back();
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  TStatusPanel& panel = panels_.at(static_cast<std::size_t>(index));
  if (panel.Text == text) return;
  panel.Text = text;
  request_repaint(widget(), to_qrect(PanelRect(index)).adjusted(-1, -1, 1, 1));
}

// Panels stand left to right at their widths; the last one reaches the bar's right edge.
TRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_.at(static_cast<std::size_t>(i)).Width;
  const int right = index == PanelCount() - 1
                        ? Width()
                        : left + panels_.at(static_cast<std::size_t>(index)).Width;
  return {left + 1, kPanelTop + 1, right - kPanelGap - 1, Height() - 1};
}

TCanvas* TStatusBar::Canvas() {
  return surface_;
}

void TStatusBar::PaintTo(TBitmap& target) {
  target.SetWidth(Width());
  target.SetHeight(Height());
  if (target.image().isNull()) return;
  surface_->paint(target.image(), target.image().rect());
}

}  // namespace vcl

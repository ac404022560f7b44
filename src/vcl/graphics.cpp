// Canvas drawing on a QImage and off-screen bitmaps.
#include "graphics.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "pixel_rows.h"
#include "qt_glue.h"
#include "text_runs.h"
#include "waiting_work.h"

namespace vcl {

namespace {

// The box of a figure grown by the reach of a pen of `width` pixels.
TRect grown(int left, int top, int right, int bottom, int width) {
  const int reach = width / 2 + 2;
  return {std::min(left, right) - reach, std::min(top, bottom) - reach,
          std::max(left, right) + reach, std::max(top, bottom) + reach};
}

// The box that an ellipse with the pen's centre line at its edges fills: the desktop's box
// leaves its right and bottom edges out.
QRectF inscribed_box(int x1, int y1, int x2, int y2) {
  return QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

// The parametric angle in degrees of the point where the ray from the centre of the ellipse
// through (x, y) meets it; 0 at 3 o'clock, counter-clockwise on the screen.
double ray_angle(const QRectF& box, int x, int y) {
  const QPointF centre = box.center();
  const double dx = (x - centre.x()) / (box.width() / 2);
  const double dy = (centre.y() - y) / (box.height() / 2);
  return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

// A line of a one-pixel pen straight into a 32-bit picture: every pixel from one end to the
// other, both ends included, as the painter sets them without antialiasing, at a fraction of
// its cost per line. False (nothing drawn) for a picture of another format, or for a line whose
// ends lie so far off the picture that the painter's clipping is the cheaper way.
bool draw_pixel_line(QImage& image, TPoint from, TPoint to, TColor color) {
  constexpr int kReach = 4096;  // pixels beyond the picture that the walk may cover
  const int width = image.width();
  const int height = image.height();
  if (image.format() != QImage::Format_RGB32) return false;
  for (const TPoint& p : {from, to}) {
    if (p.x < -kReach || p.y < -kReach || p.x > width + kReach || p.y > height + kReach) {
      return false;
    }
  }
  const QRgb rgb = to_qcolor(color).rgb();
  const PixelRows pixels(image);
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int step_x = from.x < to.x ? 1 : -1;
  const int step_y = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  int x = from.x;
  int y = from.y;
  for (;;) {
    pixels.set(x, y, rgb);
    if (x == to.x && y == to.y) return true;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

// A line of a wide pen with round ends straight into a 32-bit picture, as the painter strokes
// it without antialiasing and at a fraction of its cost: the pixels whose centres lie within half
// the width of the segment, a centre on the edge counting on its bottom and right side only; a
// line of no length sets none. Each row meets the stroke in one span of columns. False (nothing
// drawn) for a picture of another format.
bool draw_wide_line(QImage& image, TPoint from, TPoint to, int width, TColor color) {
  if (image.format() != QImage::Format_RGB32) return false;
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length == 0) return true;
  // Each pixel is sampled a little above and left of its centre: that breaks the edge's ties.
  constexpr double kTie = 1.0 / 64;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double radius = width / 2.0;
  const double along_x = (to.x - from.x) / length;
  const double along_y = (to.y - from.y) / length;

  // Narrows [first, last] to the x where `slope` * x + `offset` lies within [low, high].
  const auto within = [](double slope, double offset, double low, double high, double& first,
                         double& last) {
    if (slope == 0) {
      if (offset < low || offset > high) last = -kInfinity;
      return;
    }
    const double a = (low - offset) / slope;
    const double b = (high - offset) / slope;
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
  };

  const QRgb rgb = to_qcolor(color).rgb();
  const PixelRows pixels(image);
  const int top = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - radius)));
  const int bottom =
      std::min(image.height() - 1, static_cast<int>(std::ceil(std::max(from.y, to.y) + radius)));
  for (int row = top; row <= bottom; ++row) {
    const double y = row - kTie;
    // The body: along the segment within its length, across it within the radius.
    const double dy = y - from.y;
    double first = -kInfinity;
    double last = kInfinity;
    within(along_x, dy * along_y - from.x * along_x, 0, length, first, last);
    within(-along_y, dy * along_x + from.x * along_y, -radius, radius, first, last);
    if (first > last) {  // the row misses the body
      first = kInfinity;
      last = -kInfinity;
    }
    for (const TPoint& end : {from, to}) {  // the round ends
      const double rise = y - end.y;
      if (rise * rise > radius * radius) continue;
      const double half = std::sqrt(radius * radius - rise * rise);
      first = std::min(first, end.x - half);
      last = std::max(last, end.x + half);
    }
    const double left = std::max(std::ceil(first + kTie), 0.0);
    const double right = std::min(std::floor(last + kTie), image.width() - 1.0);
    if (!(left <= right)) continue;
    QRgb* line = pixels.row(row);
    std::fill(line + static_cast<int>(left), line + static_cast<int>(right) + 1, rgb);
  }
  return true;
}

}  // namespace

void fill_pixels(QImage& picture, const QRect& rect, const QColor& color) {
  const QRect clipped = rect.intersected(picture.rect());
  if (clipped.isEmpty()) return;
  if (!holds_32bit_pixels(picture)) {
    QPainter(&picture).fillRect(clipped, color);
    return;
  }
  const QRgb rgb = color.rgb();  // opaque: the same in every one of these formats
  const PixelRows pixels(picture);
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    QRgb* line = pixels.row(y);
    std::fill(line + clipped.left(), line + clipped.right() + 1, rgb);
  }
}

TCanvas::~TCanvas() {
  forget_work(this);
}

void TCanvas::changed(const TRect&) {}

void TCanvas::draw_waiting() const {
  if (!waiting_lines_.empty()) run_waiting_work_of(this);
}

void TCanvas::draw_waiting_lines() {
  for (const WaitingLine& line : waiting_lines_) draw_line(line.from, line.to, line.pen);
  waiting_lines_.clear();  // keeps its room
}

void TCanvas::begin(QPainter& painter, const TPen* pen) const {
  painter.begin(picture());
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A coordinate names the centre of its pixel, as on the desktop, so odd-width pens lie
  // symmetrically about it; Qt samples pixels half a pixel further on.
  painter.translate(0.5, 0.5);
  if (pen != nullptr) {
    painter.setPen(QPen(to_qcolor(pen->Color), std::max(1, pen->Width), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(to_qcolor(Brush.Color));
}

void TCanvas::MoveTo(int x, int y) {
  pen_pos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = pen_pos_;
  const TPoint to = {x, y};
  pen_pos_ = to;
  // One waiting call draws every line that waits, oldest first.
  if (defers_lines() && defer_drawing(this, [this] { draw_waiting_lines(); })) {
    waiting_lines_.push_back({from, to, Pen});
    return;
  }
  draw_waiting();
  draw_line(from, to, Pen);
}

void TCanvas::draw_line(TPoint from, TPoint to, const TPen& pen) {
  if (picture()->isNull()) return;
  const bool drawn = pen.Width > 1 ? draw_wide_line(*picture(), from, to, pen.Width, pen.Color)
                                   : draw_pixel_line(*picture(), from, to, pen.Color);
  if (!drawn) {
    QPainter painter;
    begin(painter, &pen);
    painter.drawLine(from.x, from.y, to.x, to.y);
  }
  changed(grown(from.x, from.y, to.x, to.y, pen.Width));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  draw_waiting();
  if (picture()->isNull()) return;
  {
    QPainter painter;
    begin(painter, &Pen);
    painter.drawEllipse(inscribed_box(x1, y1, x2, y2));
  }
  changed(grown(x1, y1, x2, y2, Pen.Width));
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  draw_waiting();
  if (picture()->isNull()) return;
  const QRectF box = inscribed_box(x1, y1, x2, y2);
  if (box.width() <= 0 || box.height() <= 0) return;
  const double start = ray_angle(box, x3, y3);
  double span = ray_angle(box, x4, y4) - start;
  while (span <= 0) span += 360;  // the same ray twice: the whole ellipse
  {
    QPainter painter;
    begin(painter, &Pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(box, static_cast<int>(std::lround(start * 16)),
                    static_cast<int>(std::lround(span * 16)));
  }
  changed(grown(x1, y1, x2, y2, Pen.Width));
}

void TCanvas::FillRect(const TRect& rect) {
  draw_waiting();
  if (picture()->isNull()) return;
  fill_pixels(*picture(),
              QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
              to_qcolor(Brush.Color));
  changed(rect);
}

int TCanvas::TextWidth(const std::string& text) const {
  return LaidOutText(font_runs(Font), text).width();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  draw_waiting();
  FontRuns& runs = font_runs(Font);
  const LaidOutText laid_out(runs, text);
  const int width = laid_out.width();
  const int height = text_height(runs);
  pen_pos_ = {x + width, y};
  if (picture()->isNull()) return;
  fill_pixels(*picture(), QRect(x, y, width, height), to_qcolor(Brush.Color));
  laid_out.draw(*picture(), x, y + text_ascent(runs), to_qcolor(Font.Color));
  changed({x, y, x + width, y + height});
}

TColor TCanvas::Pixel(int x, int y) const {
  draw_waiting();
  const QImage* image = picture();
  if (!image->valid(x, y)) return clWhite;
  return from_qrgb(image->pixel(x, y));
}

void TCanvas::BitBlt(int x, int y, int w, int h, const TCanvas& source, int sx, int sy) {
  draw_waiting();
  source.draw_waiting();
  const QImage* source_image = source.picture();
  if (picture()->isNull() || source_image->isNull() || w <= 0 || h <= 0) return;
  // Source pixels per logical unit, and the requested region in source pixels.
  const double scale = 100.0 / (source.zoom_percent_ > 0 ? source.zoom_percent_ : 100);
  const QRectF wanted(sx * scale, sy * scale, w * scale, h * scale);
  const QRectF available = wanted.intersected(QRectF(source_image->rect()));
  if (available.isEmpty()) return;
  // Only the part of the region that exists in the source is copied, to where it belongs.
  const QRectF target(x + (available.left() - wanted.left()) / scale,
                      y + (available.top() - wanted.top()) / scale, available.width() / scale,
                      available.height() / scale);
  {
    QPainter painter(picture());
    if (source_image == picture()) {
      painter.drawImage(target, source_image->copy(), available);
    } else {
      painter.drawImage(target, *source_image, available);
    }
  }
  changed({x, y, x + w, y + h});
}

int TCanvas::PictureWidth() const {
  return picture()->width();
}
int TCanvas::PictureHeight() const {
  return picture()->height();
}

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
  return width_;
}
int TBitmap::Height() const {
  return height_;
}
void TBitmap::SetWidth(int width) {
  resize(width, height_);
}
void TBitmap::SetHeight(int height) {
  resize(width_, height);
}

// A white picture of the new size that keeps what the old one showed where they overlap.
void TBitmap::resize(int width, int height) {
  draw_waiting();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  QImage resized(width_, height_, QImage::Format_RGB32);
  if (!resized.isNull()) {
    resized.fill(Qt::white);
    if (!image_->isNull()) {
      QPainter painter(&resized);
      painter.drawImage(0, 0, *image_);
    }
  }
  *image_ = std::move(resized);
}

}  // namespace vcl

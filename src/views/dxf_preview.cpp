// The DXF preview: the LINE, CIRCLE and ARC entities of the file named by name_files, fitted to
// the file preview window, with a cross at the file's origin, a grid of 10 drawing units and, on
// request, the idle moves between the elements. It reads the file twice, first for the extents,
// then to draw, and dispatches no messages.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/Unit1.h"
#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"
#include "platform/files.h"
#include "vcl/math.h"
#include "views/preview_grid.h"
#include "views/video.h"

namespace {

constexpr const char* kMissingFileText = "такого файла не существует";
constexpr double kMarginUnits = 10;             // added to each span
constexpr double kZeroSpanScale = 214748363.0;  // pixels per unit of an axis without span
constexpr double kCrossArmUnits = 10;
constexpr double kStartOffsetUnits = 5;  // added to maxY for the first pen position
constexpr double kPi = 3.14;             // as the preview has always drawn its arcs

constexpr vcl::TPen kCrossPen = {vcl::clBlue, 1};
constexpr vcl::TPen kIdlePen = {vcl::clRed, 1};
constexpr vcl::TPen kElementPen = {vcl::clBlack, 1};

// A truncated pixel coordinate, pulled in to a bound that keeps the painter's integer
// arithmetic in range (points that far off the image are clipped all the same).
int pixel(double value) {
  constexpr double kBound = 1'000'000;
  return static_cast<int>(std::trunc(std::clamp(value, -kBound, kBound)));
}

struct Extents {
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  bool empty = true;  // no entity taken in yet

  // The first entity sets the extents from itself alone; a later one widens them where a value
  // lies strictly beyond.
  void take_line(double x1, double y1, double x2, double y2) {
    if (empty) {
      set(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
      return;
    }
    for (double x : {x1, x2}) widen_x(x, x);
    for (double y : {y1, y2}) widen_y(y, y);
  }
  void take_circle(double cx, double cy, double r) {
    if (empty) {
      set(cx - r, cx + r, cy - r, cy + r);
      return;
    }
    widen_x(cx - r, cx + r);
    widen_y(cy - r, cy + r);
  }

 private:
  void set(double low_x, double high_x, double low_y, double high_y) {
    min_x = low_x, max_x = high_x, min_y = low_y, max_y = high_y;
    empty = false;
  }
  void widen_x(double low, double high) {
    if (high > max_x) max_x = high;
    if (low < min_x) min_x = low;
  }
  void widen_y(double low, double high) {
    if (high > max_y) max_y = high;
    if (low < min_y) min_y = low;
  }
};

// The extents of every LINE, CIRCLE and ARC of the file; an ARC counts with its whole circle.
Extents dxf_extents(const std::string& name) {
  using namespace dxf::preview;
  std::ifstream file(name, std::ios::binary);
  dxf::Reader reader(file, name, extents_kinds);
  Extents extents;
  while (const auto kind = reader.next()) {
    const double x = reader.value(slot_10), y = reader.value(slot_20);
    if (*kind == line) {
      extents.take_line(x, y, reader.value(slot_11), reader.value(slot_21));
    } else {
      extents.take_circle(x, y, reader.value(slot_40));
    }
  }
  return extents;
}

// The fit: pixels per drawing unit and the preview pixel of a drawing point.
struct Fit {
  Extents extents;
  double k = 0;
  int height = 0;

  int column(double x) const { return pixel((x - extents.min_x) * k); }
  int row(double y) const { return height - pixel((y - extents.min_y) * k); }
};

double axis_scale(double span, int pixels) {
  return span == 0 ? kZeroSpanScale : pixels / (span + kMarginUnits);
}

void draw_cross_and_grid(vcl::TCanvas& canvas, const Fit& fit) {
  canvas.Pen = kCrossPen;
  canvas.MoveTo(fit.column(-kCrossArmUnits), fit.row(0));
  canvas.LineTo(fit.column(kCrossArmUnits), fit.row(0));
  canvas.MoveTo(fit.column(0), fit.row(-kCrossArmUnits));
  canvas.LineTo(fit.column(0), fit.row(kCrossArmUnits));

  draw_preview_grid(canvas, fit.k, fit.height, pixel);
}

// The move to the next element: a red line when the idle moves are shown, else a pen move.
void idle_move(vcl::TCanvas& canvas, bool shown, int x, int y) {
  if (shown) {
    canvas.Pen = kIdlePen;
    canvas.LineTo(x, y);
  } else {
    canvas.MoveTo(x, y);
  }
}

}  // namespace

void TForm1::video_dxf() {
  using namespace dxf::preview;
  vcl::TImage& image = *Form2->Image1;
  image.ClearPicture();
  const std::string name = name_files->Text();
  if (!platform::file_exists(name)) {
    vcl::ShowMessage(kMissingFileText);
    name_files->SetFocus();
    return;
  }
  if (!Form2->Visible()) Form2->Show();
  image.ClearPicture();  // the picture takes the size the window was shown at

  Fit fit{dxf_extents(name)};
  const int w = image.Width();
  fit.height = image.Height();
  const Extents& e = fit.extents;
  // Nothing to fit when every point of the drawing is one point: the picture stays white.
  if (e.max_x == e.min_x && e.max_y == e.min_y) return;
  const double k_y = axis_scale(e.max_y - e.min_y, fit.height);
  const double k_x = axis_scale(e.max_x - e.min_x, w);
  fit.k = k_x <= k_y ? k_x : k_y;

  std::ifstream file(name, std::ios::binary);
  dxf::Reader reader(file, name, drawing_kinds);
  vcl::TCanvas& canvas = *image.Canvas();
  draw_cross_and_grid(canvas, fit);
  canvas.MoveTo(0, static_cast<int>(vcl::Round(std::clamp((e.max_y + kStartOffsetUnits) * fit.k,
                                                          -1'000'000.0, 1'000'000.0))));

  while (const auto kind = reader.next()) {
    const double x = reader.value(slot_10), y = reader.value(slot_20);
    if (*kind == line) {
      idle_move(canvas, CB_holost->Checked(), fit.column(x), fit.row(y));
      canvas.Pen = kElementPen;
      canvas.LineTo(fit.column(reader.value(slot_11)), fit.row(reader.value(slot_21)));
      continue;
    }
    const double r = reader.value(slot_40);
    const double a50 = reader.value(slot_50) * kPi / 180;
    const double a51 = reader.value(slot_51) * kPi / 180;
    const int start_x = fit.column(r * std::cos(a50) + x);
    const int start_y = fit.row(r * std::sin(a50) + y);
    const int end_x = fit.column(r * std::cos(a51) + x);
    const int end_y = fit.row(r * std::sin(a51) + y);
    idle_move(canvas, CB_holost->Checked(), end_x, end_y);
    canvas.Pen = kElementPen;
    canvas.Arc(fit.column(x - r), fit.row(y + r), fit.column(x + r), fit.row(y - r), start_x,
               start_y, end_x, end_y);
  }
}

void TForm1::Call_V_renderClick(TObject*) {
  if (state.flags.job_running == 0) video_dxf();
}

void TForm1::CB_holostClick(TObject*) {
  video_dxf();
}

void TForm1::CB_holostKeyDown(TObject*, std::uint16_t&) {
  video_dxf();
}

/*
 * Draws the square grid behind both file previews, subtracting rows from the height because canvas
 * rows grow downwards.
 */
#include "views/preview_grid.h"

namespace {

constexpr int kGridStepUnits = 10;
constexpr int kGridLines = 50;  // at 0, 10, ..., 490 units
constexpr double kGridLengthUnits = 500;
constexpr vcl::TPen kGridPen = {vcl::clSilver, 1};

}  // namespace

void draw_preview_grid(vcl::TCanvas& canvas, double scale, int height, int (*pixel)(double)) {
  canvas.Pen = kGridPen;
  const int length = pixel(kGridLengthUnits * scale);
  for (int line = 0; line < kGridLines; ++line) {
    const int at = pixel(line * kGridStepUnits * scale);
    canvas.MoveTo(0, height - at);
    canvas.LineTo(length, height - at);
    canvas.MoveTo(at, height);
    canvas.LineTo(at, height - length);
  }
}

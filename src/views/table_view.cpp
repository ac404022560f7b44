// The table picture: its grid and outline, its mapping of machine points, its zoomed copy in the
// working-table window, and the window's handlers.
//
// The picture is 2000 by 2000 pixels with the table's origin at its bottom-left corner and Y
// growing upwards; table_scale is its pixels per mm. Points outside the picture are clipped.
#include <algorithm>

#include "app/Unit1.h"
#include "vcl/math.h"
#include "views/Unit5.h"

namespace {

constexpr int kPictureSide = 2000;  // pixels of table_bitmap, both ways
constexpr int kGridStepMm = 10;

constexpr vcl::TPen kGridPen = {vcl::clSilver, 5};
constexpr vcl::TPen kOutlinePen = {vcl::clBlue, 7};

// A rounded pixel coordinate. Points far off the picture are pulled in to a bound that keeps
// the painter's integer arithmetic in range; they are clipped all the same.
int pixel(long double value) {
  constexpr long double kBound = 1'000'000;
  return static_cast<int>(vcl::Round(std::clamp(value, -kBound, kBound)));
}

// Silver lines across the whole picture every `step` pixels: the columns from the left edge, the
// rows from the top edge (they meet the table's bottom edge only when 2000 is a multiple of the
// step).
void draw_grid(vcl::TCanvas& canvas, int step) {
  canvas.Pen = kGridPen;
  for (int column = 0; column < kPictureSide; column += step) {
    canvas.MoveTo(column, 0);
    canvas.LineTo(column, kPictureSide);
  }
  canvas.Pen = kGridPen;
  for (int row = 0; row < kPictureSide; row += step) {
    canvas.MoveTo(0, row);
    canvas.LineTo(kPictureSide, row);
  }
}

}  // namespace

vcl::TPoint TForm1::table_pixel(double x_mm, double y_mm) const {
  const long double scale = state.display.table_scale;
  return {pixel(scale * x_mm), kPictureSide - pixel(scale * y_mm)};
}

vcl::TPoint TForm1::image_point(double x_mm, double y_mm, double zoom_factor) const {
  const long double scale = state.display.table_scale;
  const long double factor = zoom_factor;
  return {pixel(scale * x_mm * factor), pixel((kPictureSide - scale * y_mm) * factor)};
}

void TForm1::vert_setka() {
  vcl::TCanvas& canvas = *table_bitmap->Canvas();
  const std::int32_t scale = state.display.table_scale;
  // Below one pixel per mm the grid has no spacing: only the outline is drawn.
  if (scale >= 1) draw_grid(canvas, kGridStepMm * scale);

  canvas.Pen = kOutlinePen;
  const int right = pixel(static_cast<long double>(state.axes.travel_x) * scale);
  const int top = kPictureSide - pixel(static_cast<long double>(state.axes.travel_y) * scale);
  canvas.MoveTo(0, kPictureSide);
  canvas.LineTo(0, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, kPictureSide);
  canvas.LineTo(0, kPictureSide);

  const vcl::TPoint current = table_pixel(state.axes.cur_x, state.axes.cur_y);
  canvas.MoveTo(current.x, current.y);
}

// The copy's source mapping: one logical unit covers 100 / zoom pixels of the picture, so a
// block of the image's size in logical units takes the whole picture at zoom / 100 of its size.
void TForm1::set_zoom_mapping(vcl::TCanvas* canvas, std::int32_t zoom) {
  canvas->SetZoomMapping(zoom);
}

void TForm1::zoom_pict() {
  const int zoom = Rab_stol->TrackBar1->Position();
  set_zoom_mapping(table_bitmap->Canvas(), zoom);
  // The image starts white, so that no trace stays outside the scaled picture.
  Rab_stol->Image1->ClearPicture();
  vcl::TCanvas& image = *Rab_stol->Image1->Canvas();
  image.BitBlt(0, 0, image.PictureWidth(), image.PictureHeight(), *table_bitmap->Canvas(), 0, 0);
  const vcl::TPoint current = image_point(state.axes.cur_x, state.axes.cur_y, zoom / 100.0);
  image.MoveTo(current.x, current.y);
}

void TForm1::CheckBox9Click(TObject*) {
  if (!CheckBox9->Checked()) {
    Rab_stol->Hide();
    return;
  }
  Rab_stol->Show();
  vert_setka();
  zoom_pict();
}

void TRab_stol::TrackBar1Change(TObject*) {
  const int zoom = TrackBar1->Position();
  Image1->ClearPicture();
  Label2->SetCaption(std::to_string(zoom) + "%  ");
  Form1->zoom_pict();
  // The side of the scaled picture: 20 pixels per percent.
  const int side = zoom * kPictureSide / 100;
  ScrollBox1->SetVertRange(side);
  ScrollBox1->SetHorzRange(side);
}

void TRab_stol::Button2Click(TObject*) {
  vcl::TBitmap& picture = *Form1->table_bitmap;
  picture.Brush.Color = vcl::clWhite;
  picture.FillRect({0, 0, picture.Width(), picture.Height()});
  Form1->vert_setka();
  Form1->zoom_pict();
}

// Unchecking runs CheckBox9Click, which hides the window; the close action stays at hiding.
void TRab_stol::FormClose(TObject*, vcl::TCloseAction&) {
  Form1->CheckBox9->SetChecked(false);
}

void TRab_stol::FormCanResize(TObject*, int&, int&, bool& Resize) {
  Resize = true;
}

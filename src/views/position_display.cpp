// The position display: three times a second the status bar's coordinates and switch flags, the
// traced tool path, the working-table window's visibility and the table-size check; and the
// owner-drawn panels of the status bar.
#include <array>
#include <iterator>
#include <string>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "vcl/math.h"
#include "vcl/waiting_work.h"
#include "views/Unit5.h"

namespace {

constexpr const char* kOffTableQuestion = "Выход за пределы, продолжить?";

// Panels 0..2: a coordinate of the machine state.
struct CoordinatePanel {
  int panel;
  const char* prefix;
  double MachineState::Axes::*position_mm;
};
constexpr CoordinatePanel kCoordinatePanels[] = {
    {0, "X=", &MachineState::Axes::cur_x},
    {1, "Y=", &MachineState::Axes::cur_y},
    {2, "Z=", &MachineState::Axes::cur_z},
};

// Panels 3..6: a switch flag, shown while its reader finds the switch triggered.
struct SwitchPanel {
  int panel;
  const char* flag;
  bool (TForm1::*switch_free)();
};
constexpr SwitchPanel kSwitchPanels[] = {
    {3, "kX", &TForm1::limit_x_ok},
    {4, "kY", &TForm1::limit_y_ok},
    {5, "kZ", &TForm1::limit_z_ok},
    {6, "max", &TForm1::limit_max_ok},
};

constexpr vcl::TColor kCoordinateColor = vcl::clGreen;
constexpr vcl::TColor kFlagColor = vcl::clRed;
constexpr int kTextIndent = 2;  // pixels from a panel's left edge

// Trace pens: colour and width on the picture at zoom 100.
constexpr vcl::TPen kToolDownPen = {vcl::clRed, 5};
constexpr vcl::TPen kToolUpPen = {vcl::clGray, 3};

// Rounded to 7 decimals, then to 4: 12,5; 0; -1,2346.
std::string position_text(double position_mm) {
  return fixed_point_text(vcl::RoundTo(position_mm, -7));
}

// The text of a coordinate panel, made again only for a new position: the display tick and the
// panel's paint ask for the same few positions over and over.
const std::string& coordinate_text(const CoordinatePanel& coordinate, double position_mm) {
  struct Made {
    bool known = false;
    double position_mm = 0;
    std::string text;
  };
  static std::array<Made, std::size(kCoordinatePanels)> made;
  Made& last = made.at(static_cast<std::size_t>(coordinate.panel));
  if (!last.known || last.position_mm != position_mm) {
    last = {true, position_mm, coordinate.prefix + position_text(position_mm)};
  }
  return last.text;
}

}  // namespace

void TForm1::Timer4Timer(TObject*) {
  if (state.flags.stop_flag == 0) view_xyz();
}

// While a motor steps, the status texts are a piece of screen work that the step delay places
// apart, showing the state as it stands when it runs. The table window's part runs at once: its
// trace lines keep their order with whatever draws on the pictures next.
void TForm1::view_xyz() {
  vcl::run_piece(StatusBar1, [this] {
    if (state.flags.stop_flag == 0) show_status_texts();
  });
  show_table_position();
}

void TForm1::show_status_texts() {
  for (const CoordinatePanel& coordinate : kCoordinatePanels) {
    StatusBar1->SetPanelText(coordinate.panel,
                             coordinate_text(coordinate, state.axes.*coordinate.position_mm));
  }
  // The texts only make a panel repaint on a change; StatusBar1DrawPanel paints the flags.
  for (const SwitchPanel& limit : kSwitchPanels) {
    StatusBar1->SetPanelText(limit.panel, (this->*limit.switch_free)() ? " " : limit.flag);
  }
}

void TForm1::show_table_position() {
  const double zoom_factor = Rab_stol->TrackBar1->Position() / 100.0;
  Rab_stol->SetVisible(CheckBox9->Checked());
  draw_trace_segment(zoom_factor);

  const bool off_table =
      state.axes.cur_x > state.axes.travel_x || state.axes.cur_y > state.axes.travel_y;
  if (off_table && CheckBox19->Checked()) go_stop(kOffTableQuestion);

  state.display.prev_z = state.axes.cur_z;
}

void TForm1::draw_trace_segment(double zoom_factor) {
  // Red while the tool was below the idle height at the previous tick or stands at Z 0 now.
  const bool tool_down =
      vcl::RoundTo(state.display.prev_z, -7) < state.job.z_idle || state.axes.cur_z == 0;
  const vcl::TPen pen = tool_down ? kToolDownPen : kToolUpPen;

  vcl::TCanvas& picture = *table_bitmap->Canvas();
  picture.Pen = pen;
  const vcl::TPoint on_picture = table_pixel(state.axes.cur_x, state.axes.cur_y);
  picture.LineTo(on_picture.x, on_picture.y);

  vcl::TCanvas& image = *Rab_stol->Image1->Canvas();
  image.Pen = {pen.Color,
               static_cast<int>(vcl::Round(pen.Width * static_cast<long double>(zoom_factor)))};
  const vcl::TPoint on_image = image_point(state.axes.cur_x, state.axes.cur_y, zoom_factor);
  image.LineTo(on_image.x, on_image.y);
}

void TForm1::StatusBar1DrawPanel(vcl::TStatusBar* StatusBar, vcl::TStatusPanel* Panel,
                                 const vcl::TRect& Rect) {
  vcl::TCanvas& canvas = *StatusBar->Canvas();
  canvas.Font = StatusBar->Font();
  canvas.Font.Bold = true;
  canvas.Font.Size = 10;
  const int x = Rect.Left + kTextIndent;

  for (const SwitchPanel& limit : kSwitchPanels) {
    if (Panel->Index != limit.panel) continue;
    canvas.Font.Color = kFlagColor;
    if (!(this->*limit.switch_free)()) canvas.TextOut(x, Rect.Top, limit.flag);
  }
  for (const CoordinatePanel& coordinate : kCoordinatePanels) {
    if (Panel->Index != coordinate.panel) continue;
    canvas.Font.Color = kCoordinateColor;
    canvas.TextOut(x, Rect.Top, coordinate_text(coordinate, state.axes.*coordinate.position_mm));
  }
}

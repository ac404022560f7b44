// The Gerber and Excellon jobs of the main window: the aperture reader `get_app`, the
// interpreter behind the window (the machine moves with the job speeds, the options of the
// "Gerber RS274-GBR" page, the file preview window's image, the drill marks on the table picture
// and in the working-table window), `out_str` and `operand`, which hand the tokens of a line to
// it, and its two file loops: the preview pass `video_gbr` and the job loop `risunok_gbr`.
#include <fstream>
#include <string>

#include "app/Unit1.h"
#include "jobs/dxf_line_reader.h"
#include "jobs/gerber_apertures.h"
#include "jobs/gerber_interpreter.h"
#include "jobs/gerber_tokens.h"
#include "vcl/dialogs.h"
#include "vcl/math.h"
#include "views/Unit5.h"
#include "views/video.h"

namespace {

constexpr int kDrillMarkWidth = 20;  // pixels of the table picture

vcl::TColor colour_of(gerber::PenColour colour) {
  switch (colour) {
    case gerber::PenColour::red:
      return vcl::clRed;
    case gerber::PenColour::blue:
      return vcl::clBlue;
    case gerber::PenColour::silver:
      return vcl::clSilver;
    case gerber::PenColour::grey:
      return vcl::clGray;
  }
  // Reached only by a value outside the four enumerators, since every case returns.
  return vcl::clBlack;
}

// Looked up again for each drawing call, so no canvas pointer is held between calls.
vcl::TCanvas& preview_canvas() {
  return *Form2->Image1->Canvas();
}

}  // namespace

// Holds nothing but the form reference, because `operand` builds a new one for every token.
// Whatever must outlast a token lives elsewhere: modal values in `state.gerber`, pen and drawing
// position in the canvas.
class TForm1::GerberHost final : public gerber::Host {
 public:
  explicit GerberHost(TForm1& form) : form_(form) {}

  void move_to_xy(double x_mm, double y_mm, gerber::Feed feed) override;
  void down_up(double z_mm, gerber::Feed feed) override;
  void pen_up() override;
  void pen_down() override;
  double cur_x_mm() const override;
  double cur_y_mm() const override;
  double drill_depth_mm() const override;
  void mark_hole() override;
  bool stop_requested() const override;
  void show_message(const std::string& text) override;

  bool stop_at_aperture_change() const override;
  bool excellon_thousandths() const override;
  bool show_idle_moves() const override;
  std::string marker_text() const override;

  int image_height() const override;
  void set_pen_colour(gerber::PenColour colour) override;
  void set_pen_width(int pixels) override;
  void move_to(int x, int y) override;
  void line_to(int x, int y) override;
  void circle(int left, int top, int right, int bottom) override;

 private:
  double speed(gerber::Feed feed) const;  // the job value of a job speed
  TForm1& form_;
};

// Looks the speed up at each move, so a job value changed during a job applies from the next move
// on.
double TForm1::GerberHost::speed(gerber::Feed feed) const {
  const MachineState::JobValues& job = form_.state.job;
  switch (feed) {
    case gerber::Feed::xy_work:
      return job.feed_xy_work;
    case gerber::Feed::xy_rapid:
      return job.feed_xy_rapid;
    case gerber::Feed::z_up:
      return job.feed_z_up;
    case gerber::Feed::z_down:
      return job.feed_z_down;
  }
  return 0;
}

void TForm1::GerberHost::move_to_xy(double x_mm, double y_mm, gerber::Feed feed) {
  form_.move_to_xy(x_mm, y_mm, speed(feed));
}

void TForm1::GerberHost::down_up(double z_mm, gerber::Feed feed) {
  form_.down_up(z_mm, speed(feed));
}

void TForm1::GerberHost::pen_up() {
  form_.pen_up();
}

void TForm1::GerberHost::pen_down() {
  form_.pen_down();
}

double TForm1::GerberHost::cur_x_mm() const {
  return form_.state.axes.cur_x;
}

double TForm1::GerberHost::cur_y_mm() const {
  return form_.state.axes.cur_y;
}

// `B_drillClick` fills this value from `e_glubs` before the drill job starts its file loop.
double TForm1::GerberHost::drill_depth_mm() const {
  return form_.state.job.drill_depth;
}

// A red line from each pen position to the hole: 20 pixels wide on the table picture, and as
// wide at the zoom in the window.
void TForm1::GerberHost::mark_hole() {
  const double zoom = Rab_stol->TrackBar1->Position() / 100.0;
  const double x = form_.state.axes.cur_x;
  const double y = form_.state.axes.cur_y;
  vcl::TCanvas& picture = *form_.table_bitmap->Canvas();
  picture.Pen = {vcl::clRed, kDrillMarkWidth};
  const vcl::TPoint hole = form_.table_pixel(x, y);
  picture.LineTo(hole.x, hole.y);
  vcl::TCanvas& image = *Rab_stol->Image1->Canvas();
  image.Pen = {vcl::clRed, static_cast<int>(vcl::Round(kDrillMarkWidth * zoom))};
  const vcl::TPoint shown = form_.image_point(x, y, zoom);
  image.LineTo(shown.x, shown.y);
}

// The flag stays set until `end_job` clears it, so one request ends the line loop and also holds
// back the machine calls of the line in progress.
bool TForm1::GerberHost::stop_requested() const {
  return form_.state.flags.stop_flag != 0;
}

void TForm1::GerberHost::show_message(const std::string& text) {
  vcl::ShowMessage(text);
}

bool TForm1::GerberHost::stop_at_aperture_change() const {
  return form_.CheckBox15->Checked();
}

bool TForm1::GerberHost::excellon_thousandths() const {
  return form_.CheckBox17->Checked();
}

bool TForm1::GerberHost::show_idle_moves() const {
  return form_.CheckBox14->Checked();
}

std::string TForm1::GerberHost::marker_text() const {
  return form_.d_mark->Text();
}

int TForm1::GerberHost::image_height() const {
  return Form2->Image1->Height();
}

void TForm1::GerberHost::set_pen_colour(gerber::PenColour colour) {
  // Changes the colour alone and leaves the width as last set, unlike `mark_hole`, which replaces
  // the whole pen.
  preview_canvas().Pen.Color = colour_of(colour);
}

void TForm1::GerberHost::set_pen_width(int pixels) {
  preview_canvas().Pen.Width = pixels;
}

void TForm1::GerberHost::move_to(int x, int y) {
  preview_canvas().MoveTo(x, y);
}

void TForm1::GerberHost::line_to(int x, int y) {
  preview_canvas().LineTo(x, y);
}

void TForm1::GerberHost::circle(int left, int top, int right, int bottom) {
  preview_canvas().Ellipse(left, top, right, bottom);
}

// Host and interpreter last for one token only, and continuity comes from `state.gerber`. In
// "G54D11*" the token G 54 sets `g54_pending` there, and the next call, with D 11, finds it and
// selects the aperture.
void TForm1::operand(std::string_view letters, double value) {
  GerberHost host(*this);
  gerber::Interpreter(state.gerber, host).operand(letters, value);
}

// The `gerber::` prefix is needed, since the bare name would find this member. "X100Y250D01*"
// reaches `operand` as X 100, Y 250 and D 1, in that order.
void TForm1::out_str(std::string_view line) {
  gerber::out_str(line,
                  [this](std::string_view letters, double value) { operand(letters, value); });
}

// --- the aperture reader ----------------------------------------------------------------------

void TForm1::get_app() {
  constexpr int kClearedColumns = 4;  // columns 0..3
  constexpr int kClearedRows = 51;    // rows 0..50
  // Clearing comes before the file check, so the rows of an earlier file do not stay in the grid
  // when the new one is absent.
  for (int row = 0; row < kClearedRows; ++row) {
    for (int column = 0; column < kClearedColumns; ++column) StringGrid1->SetCell(column, row, "");
  }
  read_gerber_file([this](dxf::LineReader& lines) {
    // The definitions go into `state.gerber.apertures`, which later passes use to resolve D-codes,
    // so this must run before a preview or job of the same file. The callback only mirrors them in
    // the grid.
    gerber::read_aperture_definitions(lines, state.gerber.apertures,
                                      [this](int column, int row, const std::string& text) {
                                        StringGrid1->SetCell(column, row, text);
                                      });
  });
}

// --- the file loops ---------------------------------------------------------------------------

void TForm1::read_gerber_file(const std::function<void(dxf::LineReader& lines)>& read) {
  // Without the file, `read` is never called and the caller simply carries on.
  if (!job_file_exists(*Edit15)) return;
  const std::string name = Edit15->Text();
  // Opened afresh on each call, so every pass starts at the first line. Binary mode leaves the
  // line ends untranslated for the reader.
  std::ifstream file(name, std::ios::binary);
  // Reader and stream live only until `read` returns, so the callback must not keep a reference to
  // the reader.
  dxf::LineReader lines(file, name);
  read(lines);
}

// Sets no mode and resets no state: the caller chooses the preview mode beforehand, and extents
// and scale carry on from what `state.gerber` holds.
void TForm1::video_gbr() {
  if (!Form2->Visible()) Form2->Show();
  read_gerber_file([this](dxf::LineReader& lines) {
    gerber::preview_pass(lines, state.gerber, [this](std::string_view line) { out_str(line); });
  });
}

// Serves both Gerber and Excellon jobs; the start handlers pick one with `set_mode` first. A stop
// makes it return normally, so the handler still goes on to `return_to_origin`, whereas an
// exception passes through to `run_start_sequence`, which ends the job.
void TForm1::risunok_gbr() {
  get_rejim();
  if (!Form2->Visible()) Form2->Show();
  read_gerber_file([this](dxf::LineReader& lines) {
    // Used only to ask for a stop before each line. The tokens go through the hosts made in
    // `operand`, which read the same flag from the form.
    const GerberHost host(*this);
    gerber::job_pass(lines, state.gerber, host, [this](std::string_view line) { out_str(line); });
  });
}

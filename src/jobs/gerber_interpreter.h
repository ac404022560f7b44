// The Gerber and Excellon interpreter: the token operation `operand` in its four modes (Gerber
// preview, Gerber job, Excellon job, Excellon preview), its modal state, and the file loops of a
// preview pass and of a job. It draws and moves through a small interface, so that it runs the
// same behind the main window and behind a test or a fuzzer.
//
// Units: Gerber coordinates are their digits / 100 (mm in a job); Excellon coordinates their
// digits / 100, or / 1000 with the "Exellon 3.3" option. A preview works in pixels of the
// preview image, Y upwards from its bottom edge; the interface receives image pixels, Y
// downwards from its top edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "jobs/dxf_line_reader.h"
#include "jobs/gerber_apertures.h"

namespace gerber {

// The four modes; a caller sets exactly one of them before a file loop.
enum class Mode { gerber_view, gerber_job, drill_job, drill_view };

// The interpreter's state: one instance for the whole run of the program. Nothing of it is reset
// between runs except where a caller says so, so a job starts from what the last job or preview
// left (a preview leaves X, Y and I in pixels).
struct InterpreterState {
  // Mode flags, 0 or 1.
  std::uint8_t mode_gbr_view = 0;
  std::uint8_t mode_gbr_job = 0;
  std::uint8_t mode_drl_job = 0;
  std::uint8_t mode_drl_view = 0;

  std::int32_t cur_g = 0;         // the last G number, rounded
  std::uint8_t g54_pending = 0;   // G54 seen: the next D-code selects an aperture
  std::int32_t cur_aperture = 0;  // the D-code of the selected aperture, 0 for none
  double gbr_x = 0;               // the current point: mm in jobs, pixels in previews
  double gbr_y = 0;
  double gbr_i = 0;  // the last I value (radius of a G03 circle), in the unit of gbr_x

  double preview_max_x = 0;  // extents that the preview gathers, pixels
  double preview_max_y = 0;
  double preview_scale = 0;  // preview pixels per unit

  // The file line being interpreted (from 1), for messages; kept after the loop ends.
  std::size_t line_number = 0;

  ApertureTable apertures;

  // Sets the flag of `mode` and clears the other three.
  void set_mode(Mode mode);
};

// The job speeds of the job tab.
enum class Feed { xy_work, xy_rapid, z_up, z_down };

// Pen colours of the preview.
enum class PenColour { red, blue, silver, grey };

// What the interpreter drives and reads. Every call runs on the window thread. The machine calls
// may dispatch pending messages, so that handlers run nested in them; while a stop is requested
// they return at once without motion.
class Host {
 public:
  virtual ~Host() = default;

  // The machine. Straight X and Y move to a point in mm at a job speed; Z to a height in mm at a
  // job speed; pen up (Z to the idle height at the Z rapid speed) and pen down (Z to 0 at the Z
  // working speed).
  virtual void move_to_xy(double x_mm, double y_mm, Feed feed) = 0;
  virtual void down_up(double z_mm, Feed feed) = 0;
  virtual void pen_up() = 0;
  virtual void pen_down() = 0;
  // The position as the program counts it, and the hole depth below Z 0 of the job values, mm.
  virtual double cur_x_mm() const = 0;
  virtual double cur_y_mm() const = 0;
  virtual double drill_depth_mm() const = 0;
  // Marks a drilled hole at the machine position on the table picture and in the working-table
  // window.
  virtual void mark_hole() = 0;
  // Whether a stop is requested; the job loop asks before every line.
  virtual bool stop_requested() const = 0;
  // A modal message: returns when the operator has closed it.
  virtual void show_message(const std::string& text) = 0;

  // Options of the job tab, read at the moment of use.
  virtual bool stop_at_aperture_change() const = 0;  // "стоп при смене аппертуры (GBR)"
  virtual bool excellon_thousandths() const = 0;  // "Exellon 3.3": divisor 1000, else 100
  virtual bool show_idle_moves() const = 0;     // "холостые перемещ" of the preview
  virtual std::string marker_text() const = 0;  // marker diameter, tenths of a mm: "05" = 0,5

  // The preview image: pixels, Y downwards from the top edge. The pen keeps its colour and width
  // until they are set again; lines start at the drawing position and move it, circles neither
  // use nor move it.
  virtual int image_height() const = 0;
  virtual void set_pen_colour(PenColour colour) = 0;
  virtual void set_pen_width(int pixels) = 0;
  virtual void move_to(int x, int y) = 0;
  virtual void line_to(int x, int y) = 0;
  // The circle inscribed in the square from (left, top) to (right, bottom).
  virtual void circle(int left, int top, int right, int bottom) = 0;
};

// Interprets tokens for the modes that are set, on the state and through the host.
class Interpreter {
 public:
  Interpreter(InterpreterState& state, Host& host) : state_(state), host_(host) {}

  // One token of the tokenizer: only the first character of the letters counts; empty letters
  // do nothing. Runs the block of every mode that is set, in the order Gerber preview, Gerber
  // job, Excellon job, Excellon preview. A marker diameter that does not convert raises
  // vcl::EConvertError at the flash that reads it, naming the line.
  void operand(std::string_view letters, double value);

 private:
  void gerber_view(char letter, double value);
  void gerber_job(char letter, double value);
  void drill_job(char letter, double value);
  void drill_view(char letter, double value);
  // What both Gerber modes read alike: G, X, Y and I (coordinates times `scale`) and the
  // aperture selection after G54 (with the change message when `tell_change`). Answers the
  // D-code of any other D token.
  std::optional<std::int32_t> gerber_command(char letter, double value, double scale,
                                             bool tell_change);
  void g03_circle_job();
  void flash_job(double diameter_mm);
  // Parameter 1 of the selected aperture when it is a circle.
  const double* circle_diameter() const;
  double excellon_divisor() const;
  double marker_diameter_mm() const;
  // Preview drawing: the image pixel of a preview point, and the extents of a point.
  int column(double x) const;
  int row(double y) const;
  void take_into_extents(double x, double y);
  void line_or_move(bool line, double x, double y);

  InterpreterState& state_;
  Host& host_;
};

// Hands one line of a file to the tokenizer (and on to `operand`).
using LineOperation = std::function<void(std::string_view line)>;

// One preview pass: every line that is not empty and is no aperture definition ("%ADD") goes to
// `out_str`, to the end of the file. Sets the state's line number before each line.
void preview_pass(dxf::LineReader& lines, InterpreterState& state, const LineOperation& out_str);

// The job loop: while the host requests no stop before a line, every line that is not empty and
// does not begin with "%" goes to `out_str`. Sets the state's line number before each line.
void job_pass(dxf::LineReader& lines, InterpreterState& state, const Host& host,
              const LineOperation& out_str);

// Whether a file name names a Gerber file: its last three characters are "GBR" or "gbr".
bool gerber_file_name(std::string_view name);

// A coordinate of the preview image as a pixel: rounded, ties to even. Points far off the image
// (and a point that is not a number) are held within a bound that keeps the painter's integer
// arithmetic in range; they are clipped all the same.
int preview_pixel(double value);

// The preview's start extents (pixels at scale 1) and the fit of the extents into an image.
inline constexpr double kPreviewStartExtent = 20.0;
double preview_fit_scale(const InterpreterState& state, int width, int height);

}  // namespace gerber

// The token operation in its four modes, and the file loops of the preview and of the jobs.
#include "jobs/gerber_interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/number_text.h"
#include "vcl/math.h"
#include "vcl/system.h"

namespace gerber {

namespace {

constexpr double kGerberDivisor = 100;  // X, Y and I: digits / 100
constexpr double kExcellonDivisor = 100;
constexpr double kExcellonThousandthsDivisor = 1000;
constexpr double kG03Pi = 3.1415926;            // the G03 circle's pi, seven decimals
constexpr double kFlashTwoPi = 6.2831852;       // the flash's two pi
constexpr int kLastDegree = 360;                // G03: points 0..360; flash: points 1..360
constexpr double kMarkerTenthsPerMm = 10;       // d_mark's number / 10 = marker diameter in mm
constexpr double kPreviewFlashRadiusPerMm = 2;  // flash radius in pixels per unit of parameter 1
constexpr double kHoleOffset = 5;               // Excellon preview: pixels added after scaling
constexpr double kHoleRadius = 2;               // Excellon preview: hole circle radius, pixels
constexpr int kStraightLineWidth = 2;

constexpr int kStraightDraw = 54;  // the G number whose D01 draws a straight line
constexpr int kFullCircle = 3;     // the G number whose D01 draws a full circle

constexpr std::string_view kApertureChangeText = "Смена апертуры";

// A value rounded to the nearest integer, ties to even, held within the int32 range.
std::int32_t rounded(double value) {
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  if (!(value > kLow)) return std::numeric_limits<std::int32_t>::min();
  if (!(value < kHigh)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(vcl::Round(value));
}

}  // namespace

void InterpreterState::set_mode(Mode mode) {
  mode_gbr_view = mode == Mode::gerber_view ? 1 : 0;
  mode_gbr_job = mode == Mode::gerber_job ? 1 : 0;
  mode_drl_job = mode == Mode::drill_job ? 1 : 0;
  mode_drl_view = mode == Mode::drill_view ? 1 : 0;
}

void Interpreter::operand(std::string_view letters, double value) {
  if (letters.empty()) return;
  const char letter = letters.front();
  if (state_.mode_gbr_view != 0) gerber_view(letter, value);
  if (state_.mode_gbr_job != 0) gerber_job(letter, value);
  if (state_.mode_drl_job != 0) drill_job(letter, value);
  if (state_.mode_drl_view != 0) drill_view(letter, value);
}

// --- Gerber ---------------------------------------------------------------------------------

std::optional<std::int32_t> Interpreter::gerber_command(char letter, double value, double scale,
                                                        bool tell_change) {
  switch (letter) {
    case 'G':
      if (value == kStraightDraw) state_.g54_pending = 1;
      state_.cur_g = rounded(value);
      return std::nullopt;
    case 'X':
      state_.gbr_x = value * scale / kGerberDivisor;
      return std::nullopt;
    case 'Y':
      state_.gbr_y = value * scale / kGerberDivisor;
      return std::nullopt;
    case 'I':
      state_.gbr_i = value * scale / kGerberDivisor;
      return std::nullopt;
    case 'D':
      break;
    default:
      return std::nullopt;
  }
  const std::int32_t code = rounded(value);
  if (state_.g54_pending == 0) return code;
  if (tell_change && code != state_.cur_aperture && host_.stop_at_aperture_change()) {
    host_.show_message(std::string(kApertureChangeText));
  }
  state_.cur_aperture = code;
  state_.g54_pending = 0;
  return std::nullopt;
}

const double* Interpreter::circle_diameter() const {
  const ApertureRecord* record = state_.apertures.find(state_.cur_aperture);
  if (record == nullptr || (*record)[0] != kCircleShape) return nullptr;
  return &(*record)[1];
}

void Interpreter::gerber_job(char letter, double value) {
  const std::optional<std::int32_t> command = gerber_command(letter, value, 1, true);
  if (!command) return;
  switch (*command) {
    case 1:
      if (state_.cur_g == kStraightDraw) {
        host_.pen_down();
        host_.move_to_xy(state_.gbr_x, state_.gbr_y, Feed::xy_work);
      } else if (state_.cur_g == kFullCircle) {
        g03_circle_job();
      }
      return;
    case 2:
      host_.pen_up();
      host_.move_to_xy(state_.gbr_x, state_.gbr_y, Feed::xy_rapid);
      return;
    case 3:
      if (const double* diameter = circle_diameter()) flash_job(*diameter);
      return;
    default:
      return;
  }
}

// The full circle through the current point, its centre I to the left: 361 points from the
// current point round counter-clockwise, the pen down where the tool stands.
void Interpreter::g03_circle_job() {
  const double r = state_.gbr_i;
  const double cx = state_.gbr_x - r;
  const double cy = state_.gbr_y;
  host_.pen_down();
  for (int i = 0; i <= kLastDegree; ++i) {
    const double a = i * kG03Pi * 2 / 360;
    state_.gbr_x = cx + r * std::cos(a);
    state_.gbr_y = cy + r * std::sin(a);
    host_.move_to_xy(state_.gbr_x, state_.gbr_y, Feed::xy_work);
  }
}

double Interpreter::marker_diameter_mm() const {
  const std::string text = host_.marker_text();
  try {
    return fixed_point_value(text) / kMarkerTenthsPerMm;
  } catch (const vcl::EConvertError& error) {
    throw vcl::EConvertError(error.Message() + " (marker diameter, at the flash of line " +
                             std::to_string(state_.line_number) + ")");
  }
}

// A flash: the marker runs once round a circle inset from the aperture's edge by the marker
// diameter, from its rightmost point. An aperture no larger than that inset is one dot at its
// centre.
void Interpreter::flash_job(double diameter_mm) {
  const double sx = state_.gbr_x;
  const double sy = state_.gbr_y;
  const double r = std::max(0.0, diameter_mm / 2 - marker_diameter_mm());
  host_.pen_up();
  host_.move_to_xy(sx + r, sy, Feed::xy_rapid);
  host_.pen_down();
  for (int i = 1; i <= kLastDegree; ++i) {
    const double a = i * kFlashTwoPi / 360;
    state_.gbr_x = sx + r * std::cos(a);
    state_.gbr_y = sy + r * std::sin(a);
    if (state_.gbr_x != host_.cur_x_mm() || state_.gbr_y != host_.cur_y_mm()) {
      host_.move_to_xy(state_.gbr_x, state_.gbr_y, Feed::xy_work);
    }
  }
}

int Interpreter::column(double x) const {
  return preview_pixel(x);
}

int Interpreter::row(double y) const {
  return host_.image_height() - preview_pixel(y);
}

void Interpreter::take_into_extents(double x, double y) {
  if (x > state_.preview_max_x) state_.preview_max_x = x;
  if (y > state_.preview_max_y) state_.preview_max_y = y;
}

void Interpreter::line_or_move(bool line, double x, double y) {
  if (line) {
    host_.line_to(column(x), row(y));
  } else {
    host_.move_to(column(x), row(y));
  }
}

void Interpreter::gerber_view(char letter, double value) {
  const std::optional<std::int32_t> command =
      gerber_command(letter, value, state_.preview_scale, false);
  if (!command) return;
  const double x = state_.gbr_x;
  const double y = state_.gbr_y;
  switch (*command) {
    case 1:
      if (state_.cur_g == kStraightDraw) {
        host_.set_pen_colour(PenColour::blue);
        host_.set_pen_width(kStraightLineWidth);
        line_or_move(true, x, y);
        take_into_extents(x, y);
      } else if (state_.cur_g == kFullCircle) {
        const double i = state_.gbr_i;
        host_.set_pen_colour(PenColour::red);
        host_.circle(column(x - 2 * i), row(y + i), column(x), row(y - i));
        // The circle spans x - 2I to x and y - I to y + I; the extents take it in as they always
        // have, which leaves room to its right and above.
        if (x + i > state_.preview_max_x) state_.preview_max_x = x + 2 * i;
        if (y + i > state_.preview_max_y) state_.preview_max_y = y + 2 * i;
      }
      return;
    case 2: {
      const bool shown = host_.show_idle_moves();
      if (shown) {
        host_.set_pen_colour(PenColour::silver);
        host_.set_pen_width(1);
      }
      line_or_move(shown, x, y);
      take_into_extents(x, y);
      return;
    }
    case 3:
      if (const double* diameter = circle_diameter()) {
        const double t = kPreviewFlashRadiusPerMm * *diameter;
        host_.set_pen_colour(PenColour::red);
        host_.set_pen_width(1);
        host_.circle(column(x - t), row(y + t), column(x + t), row(y - t));
      }
      return;
    default:
      return;
  }
}

// --- Excellon -------------------------------------------------------------------------------

double Interpreter::excellon_divisor() const {
  return host_.excellon_thousandths() ? kExcellonThousandthsDivisor : kExcellonDivisor;
}

// Every Y drills one hole at the last X: rapid to it, Z rapid to 0, the hole at the Z working
// speed, its mark, pen up.
void Interpreter::drill_job(char letter, double value) {
  if (letter == 'X') {
    state_.gbr_x = value / excellon_divisor();
    return;
  }
  if (letter != 'Y') return;
  state_.gbr_y = value / excellon_divisor();
  host_.move_to_xy(state_.gbr_x, state_.gbr_y, Feed::xy_rapid);
  host_.down_up(0, Feed::z_up);
  host_.down_up(-host_.drill_depth_mm(), Feed::z_down);
  host_.mark_hole();
  host_.pen_up();
}

// Every Y shows one hole as a small circle left of the point, and with the idle moves the path
// from the hole before.
void Interpreter::drill_view(char letter, double value) {
  if (letter == 'X') {
    state_.gbr_x = value * state_.preview_scale / excellon_divisor() + kHoleOffset;
    return;
  }
  if (letter != 'Y') return;
  state_.gbr_y = value / excellon_divisor() * state_.preview_scale + kHoleOffset;
  const double x = state_.gbr_x;
  const double y = state_.gbr_y;
  if (host_.show_idle_moves()) {
    host_.set_pen_colour(PenColour::grey);
    line_or_move(true, x, y);
  }
  take_into_extents(x, y);
  host_.set_pen_colour(PenColour::red);
  host_.circle(column(x - 2 * kHoleRadius), row(y + kHoleRadius), column(x), row(y - kHoleRadius));
}

// --- file loops -----------------------------------------------------------------------------

void preview_pass(dxf::LineReader& lines, InterpreterState& state, const LineOperation& out_str) {
  while (const auto line = lines.next()) {
    state.line_number = lines.line_number();
    if (line->empty() || line->starts_with("%ADD")) continue;
    out_str(*line);
  }
}

void job_pass(dxf::LineReader& lines, InterpreterState& state, const Host& host,
              const LineOperation& out_str) {
  while (!host.stop_requested()) {
    const auto line = lines.next();
    if (!line) return;
    state.line_number = lines.line_number();
    if (line->empty() || line->front() == '%') continue;
    out_str(*line);
  }
}

int preview_pixel(double value) {
  constexpr double kBound = 1'000'000;
  if (!(value > -kBound)) return static_cast<int>(-kBound);
  if (!(value < kBound)) return static_cast<int>(kBound);
  return static_cast<int>(vcl::Round(value));
}

bool gerber_file_name(std::string_view name) {
  const std::string_view ext = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  return ext == "GBR" || ext == "gbr";
}

double preview_fit_scale(const InterpreterState& state, int width, int height) {
  return std::min(width / state.preview_max_x, height / state.preview_max_y);
}

}  // namespace gerber

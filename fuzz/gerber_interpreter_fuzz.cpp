// Fuzz target of the Gerber and Excellon interpreter: the input runs through the tokenizer into
// the interpreter in each of its four modes, as a preview pass and as a job loop, on a host that
// checks every call. The first byte chooses the options (idle moves, Excellon divisor, aperture
// change stop, a marker diameter that does not convert) and after how many lines a stop comes.
// Inputs are cut at 64 KiB, so that the large seed files keep the runs fast. A broken rule aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "jobs/dxf_line_reader.h"
#include "jobs/gerber_apertures.h"
#include "jobs/gerber_interpreter.h"
#include "jobs/gerber_tokens.h"
#include "vcl/system.h"

namespace {

constexpr std::size_t kLongestInput = 64 * 1024;
constexpr int kPixelBound = 1'000'000;
constexpr int kImageHeight = 200;

void check(bool condition) {
  if (!condition) std::abort();
}

bool pixel_in_bound(int value) {
  return value >= -kPixelBound && value <= kImageHeight + kPixelBound;
}

class CheckingHost final : public gerber::Host {
 public:
  CheckingHost(std::uint8_t options, const gerber::InterpreterState& state)
      : options_(options), state_(state) {}

  void move_to_xy(double, double, gerber::Feed feed) override {
    check(job());
    check(feed == gerber::Feed::xy_work || feed == gerber::Feed::xy_rapid);
    ++machine_calls;
  }
  void down_up(double z_mm, gerber::Feed feed) override {
    check(state_.mode_drl_job != 0);  // only the drill cycle takes Z down itself
    check((z_mm == 0 && feed == gerber::Feed::z_up) ||
          (z_mm == -drill_depth_mm() && feed == gerber::Feed::z_down));
    ++machine_calls;
  }
  void pen_up() override {
    check(job());
    ++machine_calls;
  }
  void pen_down() override {
    check(state_.mode_gbr_job != 0);
    ++machine_calls;
  }
  double cur_x_mm() const override { return 0; }
  double cur_y_mm() const override { return 0; }
  double drill_depth_mm() const override { return 0.5; }
  void mark_hole() override { check(state_.mode_drl_job != 0); }
  bool stop_requested() const override { return lines_before_stop == 0; }
  void show_message(const std::string& text) override {
    check(state_.mode_gbr_job != 0 && stop_at_aperture_change() && text == "Смена апертуры");
  }

  bool stop_at_aperture_change() const override { return (options_ & 1) != 0; }
  bool excellon_thousandths() const override { return (options_ & 2) != 0; }
  bool show_idle_moves() const override { return (options_ & 4) != 0; }
  std::string marker_text() const override { return marker_converts() ? "05" : "_x"; }
  bool marker_converts() const { return (options_ & 8) == 0; }

  int image_height() const override {
    check(view());
    return kImageHeight;
  }
  void set_pen_colour(gerber::PenColour) override { check(view()); }
  void set_pen_width(int pixels) override { check(view() && (pixels == 1 || pixels == 2)); }
  void move_to(int x, int y) override { check(view() && pixel_in_bound(x) && pixel_in_bound(y)); }
  void line_to(int x, int y) override { check(view() && pixel_in_bound(x) && pixel_in_bound(y)); }
  void circle(int left, int top, int right, int bottom) override {
    check(view());
    check(pixel_in_bound(left) && pixel_in_bound(top) && pixel_in_bound(right) &&
          pixel_in_bound(bottom));
    check(left <= right && top <= bottom);
  }

  int lines_before_stop = -1;  // counts down per line handed on; a stop at 0
  long machine_calls = 0;

 private:
  bool job() const { return state_.mode_gbr_job != 0 || state_.mode_drl_job != 0; }
  bool view() const { return state_.mode_gbr_view != 0 || state_.mode_drl_view != 0; }

  std::uint8_t options_;
  const gerber::InterpreterState& state_;
};

void run_mode(const std::string& text, gerber::Mode mode, std::uint8_t options,
              gerber::InterpreterState& state) {
  const bool preview = mode == gerber::Mode::gerber_view || mode == gerber::Mode::drill_view;
  state.set_mode(mode);
  state.preview_max_x = state.preview_max_y = gerber::kPreviewStartExtent;
  state.preview_scale = preview ? 1.0 + (options >> 4) : 0;
  CheckingHost host(options, state);
  host.lines_before_stop = preview ? -1 : (options >> 4) - 1;
  gerber::Interpreter interpreter(state, host);
  std::size_t lines_handed = 0;
  const gerber::LineOperation out_str = [&](std::string_view line) {
    check(!line.empty());
    check(preview ? !line.starts_with("%ADD") : line.front() != '%');
    check(host.lines_before_stop != 0);
    --host.lines_before_stop;
    ++lines_handed;
    gerber::out_str(line, [&](std::string_view letters, double value) {
      interpreter.operand(letters, value);
      check(state.mode_gbr_view + state.mode_gbr_job + state.mode_drl_job + state.mode_drl_view ==
            1);
      check(state.preview_max_x >= gerber::kPreviewStartExtent &&
            state.preview_max_y >= gerber::kPreviewStartExtent);
    });
  };
  std::istringstream in(text);
  dxf::LineReader lines(in, "fuzz input");
  try {
    if (preview) {
      gerber::preview_pass(lines, state, out_str);
    } else {
      gerber::job_pass(lines, state, host, out_str);
    }
  } catch (const vcl::EConvertError&) {
    // Only the marker diameter converts anything, at a job's flash.
    check(mode == gerber::Mode::gerber_job && !host.marker_converts());
  }
  check(!preview || host.machine_calls == 0);
  check(state.line_number >= lines_handed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1,
                         std::min(size - 1, kLongestInput));

  gerber::InterpreterState state;
  {
    std::istringstream in(text);
    dxf::LineReader lines(in, "fuzz input");
    gerber::read_aperture_definitions(lines, state.apertures, [](int, int, const std::string&) {});
  }
  // The state carries over from mode to mode, as it does from preview to job.
  for (gerber::Mode mode : {gerber::Mode::gerber_view, gerber::Mode::gerber_job,
                            gerber::Mode::drill_job, gerber::Mode::drill_view}) {
    run_mode(text, mode, options, state);
  }
  return 0;
}

// The Gerber and Excellon interpreter on a recording host: what each mode moves and draws for the
// tokens of whole lines, the modal state it keeps between lines and runs, and the two file loops.
#include "jobs/gerber_interpreter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "error_text.h"
#include "jobs/gerber_tokens.h"
#include "vcl/system.h"

namespace {

using Calls = std::vector<std::string>;

// Six significant digits hide the small error of the seven-decimal pi, so a point of a circle
// compares as "1.5" and not as a long fraction. The buffer is ample: the longest such text, as in
// -1.23457e+308, has 13 characters.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The switch has no default, which lets a compiler warn when a new feed has no name here. The
// return after it serves a value outside the enumerators.
const char* feed_name(gerber::Feed feed) {
  switch (feed) {
    case gerber::Feed::xy_work:
      return "work";
    case gerber::Feed::xy_rapid:
      return "rapid";
    case gerber::Feed::z_up:
      return "z_up";
    case gerber::Feed::z_down:
      return "z_down";
  }
  return "";
}

const char* colour_name(gerber::PenColour colour) {
  switch (colour) {
    case gerber::PenColour::red:
      return "red";
    case gerber::PenColour::blue:
      return "blue";
    case gerber::PenColour::silver:
      return "silver";
    case gerber::PenColour::grey:
      return "grey";
  }
  return "";
}

// Records every call as a line of text; the machine position follows the moves exactly.
class RecordingHost final : public gerber::Host {
 public:
  // Records the target and then takes it over as the machine position, so cur_x_mm and cur_y_mm
  // answer exactly the last target. An interpreter that asks for the position after a move sees no
  // rounding or delay.
  void move_to_xy(double x, double y, gerber::Feed feed) override {
    calls.push_back("move " + number(x) + "," + number(y) + " " + feed_name(feed));
    cur_x = x;
    cur_y = y;
  }
  void down_up(double z, gerber::Feed feed) override {
    calls.push_back("z " + number(z) + " " + feed_name(feed));
  }
  void pen_up() override { calls.push_back("pen up"); }
  void pen_down() override { calls.push_back("pen down"); }
  double cur_x_mm() const override { return cur_x; }
  double cur_y_mm() const override { return cur_y; }
  double drill_depth_mm() const override { return 0.5; }
  void mark_hole() override { calls.push_back("mark"); }
  // True only at exactly 0. The default of -1 only moves further away as the test counts down, so
  // it means no stop.
  bool stop_requested() const override { return stop_after_lines == 0; }
  void show_message(const std::string& text) override { calls.push_back("message " + text); }

  bool stop_at_aperture_change() const override { return stop_at_change; }
  bool excellon_thousandths() const override { return thousandths; }
  bool show_idle_moves() const override { return idle_moves; }
  std::string marker_text() const override { return marker; }

  int image_height() const override { return 200; }
  void set_pen_colour(gerber::PenColour colour) override {
    calls.push_back(std::string("colour ") + colour_name(colour));
  }
  void set_pen_width(int pixels) override { calls.push_back("width " + std::to_string(pixels)); }
  void move_to(int x, int y) override {
    calls.push_back("move_to " + std::to_string(x) + "," + std::to_string(y));
  }
  void line_to(int x, int y) override {
    calls.push_back("line_to " + std::to_string(x) + "," + std::to_string(y));
  }
  void circle(int left, int top, int right, int bottom) override {
    calls.push_back("circle " + std::to_string(left) + "," + std::to_string(top) + "," +
                    std::to_string(right) + "," + std::to_string(bottom));
  }

  Calls calls;
  double cur_x = 0, cur_y = 0;
  bool stop_at_change = false, thousandths = false, idle_moves = false;
  // Read as 0.5, just as "10" is read as 1.0. It stays a text here so that a test can hand over
  // one that does not convert.
  std::string marker = "05";
  int stop_after_lines = -1;  // counts down per line handed on; stops at 0
};

// Holds the modal state and the host apart from the interpreter. Each run makes a new interpreter
// on the same state, so whatever carries over from one run to the next does so through the state
// alone.
class GerberInterpreter : public testing::Test {
 protected:
  GerberInterpreter() {
    define("%ADD10C,0.0200*%");  // circle, parameter 1 = 2.0
    define("%ADD11C,0.0100*%");  // circle, parameter 1 = 1.0
    define("%ADD12R,0.0600X0.0300*%");
  }

  void define(const std::string& line) {
    // Dereferences the result unchecked, so only lines that are valid definitions may be passed.
    state.apertures.store(*gerber::read_aperture_definition(line));
  }

  // The lines through the tokenizer into operand, in one mode.
  Calls run(gerber::Mode mode, const std::vector<std::string>& lines) {
    state.set_mode(mode);
    // Clears the record only. Position, settings and modal state stay as the run before left them,
    // which several tests rely on.
    host.calls.clear();
    gerber::Interpreter interpreter(state, host);
    for (const std::string& line : lines) {
      // Each token goes to the interpreter at once, so an exception raised for a token ends the
      // run there, and the calls recorded up to then stay in the host.
      gerber::out_str(line, [&](std::string_view letters, double value) {
        interpreter.operand(letters, value);
      });
    }
    return host.calls;
  }

  // The calls from the first one that starts with `from` on (all when none does).
  static Calls from(const Calls& calls, const std::string& first) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].starts_with(first))
        return Calls(calls.begin() + static_cast<long>(i), calls.end());
    }
    return calls;
  }

  gerber::InterpreterState state;
  RecordingHost host;
};

// --- Gerber job -----------------------------------------------------------------------------

TEST_F(GerberInterpreter, JobCommandsByTheLastGNumber) {
  // The G number decides what D01 does: after G54 with an aperture it is a straight draw, after
  // G01 nothing. A lone G54 leaves a selection open, so the following D01 is taken as the aperture
  // number and the pen does not move. Coordinates are hundredths of a millimetre: X000500 is 5.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    Calls calls;
  } cases[] = {
      {"straight draw after G54", {"G54D10*", "X100Y200D01*"}, {"pen down", "move 1,2 work"}},
      {"G01 draws nothing", {"G01*", "X100Y100D01*"}, {}},
      {"D02 moves with the pen up", {"X000500Y000250D02*"}, {"pen up", "move 5,2.5 rapid"}},
      {"D1 after a lone G54 selects aperture 1", {"G54*", "X100Y100D01*"}, {}},
      {"flash of a rectangle", {"G54D12*", "X100Y100D03*"}, {}},
      {"a D-code of its own does nothing", {"G54D10*", "X100Y100D10*"}, {}},
      {"letters other than G, X, Y, I and D", {"G54D10*", "M02*", "J100*", "%LPD*%"}, {}},
  };
  for (const auto& c : cases) {
    // Without the reset the G number and the selected aperture of one case would reach the next.
    // The reset empties the aperture table as well, so the definitions have to be stored again.
    state = {};
    define("%ADD10C,0.0200*%");
    define("%ADD12R,0.0600X0.0300*%");
    EXPECT_EQ(run(gerber::Mode::gerber_job, c.lines), c.calls) << c.name;
  }
}

// I50 is a radius of 0.5, and the centre lies that far left of X: 2 - 0.5 = 1.5. The 361 moves run
// from 0 to 360 degrees in steps of one, so calls[1 + k] is the point at k degrees: 91 is the top
// of the circle and 181 its left side.
TEST_F(GerberInterpreter, JobG03CircleStartsAtTheCurrentPointWithThePenDownWhereItIs) {
  const Calls calls = run(gerber::Mode::gerber_job, {"G03X200Y100I50D01*"});
  ASSERT_EQ(calls.size(), 1u + 361u);
  EXPECT_EQ(calls[0], "pen down");
  EXPECT_EQ(calls[1], "move 2,1 work");       // angle 0: the current point itself
  EXPECT_EQ(calls[91], "move 1.5,1.5 work");  // 90 degrees round the centre (1.5, 1)
  EXPECT_EQ(calls[181], "move 1,1 work");
  EXPECT_EQ(calls[361], "move 2,1 work");  // with the pi of seven decimals, back at the start
  // The current point is the circle's last point, not the point the file gave.
  EXPECT_NEAR(state.gbr_x, 2, 1e-6);
  EXPECT_NEAR(state.gbr_y, 1, 1e-6);
}

// The rapid move goes to the point at 0 degrees before the pen comes down, so the work moves start
// at 1 degree: calls[3 + 89] is 90 degrees and the last one is 360. The inset keeps the outer edge
// of the marker's line on the edge of the aperture.
TEST_F(GerberInterpreter, JobFlashRunsRoundTheApertureInsetByTheMarker) {
  const Calls calls = run(gerber::Mode::gerber_job, {"G54D10*", "X000500Y000500D03*"});
  ASSERT_EQ(calls.size(), 3u + 360u);
  EXPECT_EQ(calls[0], "pen up");
  EXPECT_EQ(calls[1], "move 5.5,5 rapid");  // radius 2.0 / 2 - 0.5
  EXPECT_EQ(calls[2], "pen down");
  EXPECT_EQ(calls[3 + 89], "move 5,5.5 work");  // 90 degrees
  EXPECT_EQ(calls.back(), "move 5.5,5 work");   // two pi of seven decimals falls short of 360
}

// A radius below 0 would put the points on the opposite side of the centre. Counted as 0 it leaves
// one move to the centre and the pen set down there, with no work moves after it.
TEST_F(GerberInterpreter, JobFlashSmallerThanTheMarkerIsADotAtItsCentre) {
  for (const char* marker : {"10", "15"}) {  // radius 1.0 / 2 - 1.0 = -0.5 counts as 0
    host.marker = marker;
    EXPECT_EQ(run(gerber::Mode::gerber_job, {"G54D11*", "X000500Y000500D03*"}),
              (Calls{"pen up", "move 5,5 rapid", "pen down"}))
        << marker;
  }
}

// The point is given and the D03 is read, but no G54 has chosen an aperture, so there is no size
// to run round and not even a pen-up is sent.
TEST_F(GerberInterpreter, JobFlashWithoutASelectedApertureDoesNothing) {
  EXPECT_TRUE(run(gerber::Mode::gerber_job, {"X100Y100D03*"}).empty());
}

TEST_F(GerberInterpreter, MarkerThatDoesNotConvertRaisesAtTheFlashNamingTheLine) {
  host.marker = " _";
  // Set by hand, because run feeds the lines directly and goes past the file loops that keep this
  // number.
  state.line_number = 7;
  // error_text answers an empty text when nothing is raised, so a missing exception fails the
  // comparison below. An exception of another type would leave the helper.
  const std::string text = error_text<vcl::EConvertError>([&] {
    run(gerber::Mode::gerber_job, {"G54D10*", "X100Y100D03*"});
  });
  EXPECT_EQ(text,
            "' _' is not a valid floating point value (marker diameter, at the flash of "
            "line 7)");
  // No flash, no conversion: a rectangle's flash does not read the marker.
  EXPECT_NO_THROW(run(gerber::Mode::gerber_job, {"G54D12*", "X100Y100D03*"}));
}

// The selection is compared with the one in the state, which outlives a run: the first D10 equals
// it and brings no message, the first D11 differs and brings one, and the second D11 is silent
// again. The next two runs each change the selection as well, so their silence comes from the
// setting and from the mode.
TEST_F(GerberInterpreter, ApertureChangeMessageOnlyForAChangedSelectionInAJob) {
  host.stop_at_change = true;
  state.cur_aperture = 10;  // as the last run left it
  EXPECT_EQ(run(gerber::Mode::gerber_job, {"G54D10*", "X100Y100D02*", "G54D11*", "G54D11*"}),
            (Calls{"pen up", "move 1,1 rapid", "message Смена апертуры"}));
  EXPECT_EQ(state.cur_aperture, 11);
  host.stop_at_change = false;
  EXPECT_TRUE(run(gerber::Mode::gerber_job, {"G54D10*"}).empty());
  host.stop_at_change = true;
  EXPECT_TRUE(run(gerber::Mode::gerber_view, {"G54D11*"}).empty()) << "no message in a preview";
}

// --- Gerber preview -------------------------------------------------------------------------

TEST_F(GerberInterpreter, PreviewDrawsInPixelsAtTheScaleFromTheBottomEdge) {
  state.preview_scale = 2;
  state.preview_max_x = 20;
  state.preview_max_y = 20;
  const struct {
    const char* name;
    bool idle_moves;
    std::vector<std::string> lines;
    Calls calls;
  } cases[] = {
      {"straight draw",
       false,
       {"G54D10*", "X1000Y500D01*"},
       {"colour blue", "width 2", "line_to 20,190"}},
      {"idle move hidden", false, {"X1000Y500D02*"}, {"move_to 20,190"}},
      {"idle move shown", true, {"X1000Y500D02*"}, {"colour silver", "width 1", "line_to 20,190"}},
      // Radius 2 x parameter 1 (2.0), not scaled, round (20, 10).
      {"flash",
       false,
       {"G54D10*", "X1000Y500D03*"},
       {"colour red", "width 1", "circle 16,186,24,194"}},
      // Radius I = 5 pixels, centred at (x - I, y) = (15, 10), width as it was.
      {"G03 circle", false, {"G03X1000Y500I250D01*"}, {"colour red", "circle 10,185,20,195"}},
      {"rectangle flash", false, {"G54D12*", "X1000Y500D03*"}, {}},
  };
  // The state is not reset between the cases, so the selected aperture and the last G number carry
  // over, and the order of the list is part of the test.
  for (const auto& c : cases) {
    host.idle_moves = c.idle_moves;
    EXPECT_EQ(run(gerber::Mode::gerber_view, c.lines), c.calls) << c.name;
  }
}

// The extent grows on each axis apart, by draws and also by moves with the pen up, while a flash
// leaves it at the starting 20. In the second case the draw sets x to 30 and the move after it
// sets y to 25.
TEST_F(GerberInterpreter, PreviewExtents) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    double max_x, max_y;
  } cases[] = {
      {"draw", {"G54D10*", "X3000Y2500D01*"}, 30, 25},
      {"each axis by itself", {"G54D10*", "X3000Y100D01*", "X100Y2500D02*"}, 30, 25},
      {"flash: none", {"G54D10*", "X3000Y2500D03*"}, 20, 20},
      // x + I = 35 > 20 gives x + 2I = 40; y + I = 15 is not beyond 20.
      {"G03 circle", {"G03X3000Y1000I500D01*"}, 40, 20},
  };
  for (const auto& c : cases) {
    state.preview_scale = 1;
    // The extent only ever grows in these runs, so each case has to begin from the starting value
    // again.
    state.preview_max_x = state.preview_max_y = gerber::kPreviewStartExtent;
    run(gerber::Mode::gerber_view, c.lines);
    EXPECT_EQ(state.preview_max_x, c.max_x) << c.name;
    EXPECT_EQ(state.preview_max_y, c.max_y) << c.name;
  }
  // The extent is 40 by 20 here: the width allows 300 / 40 = 7.5 and the height 200 / 20 = 10. The
  // smaller one is the answer, as the larger would push the drawing out of the image sideways.
  EXPECT_EQ(gerber::preview_fit_scale(state, 300, 200), 300.0 / 40);  // after the last case
}

// The same state field holds millimetres in a job and pixels in a preview, so a value left by one
// mode has no meaning in the other.
TEST_F(GerberInterpreter, OnlyTheModeThatIsSetRuns) {
  state.preview_scale = 1;
  EXPECT_TRUE(run(gerber::Mode::gerber_view, {"X500Y500D02*"}) == Calls{"move_to 5,195"});
  EXPECT_EQ(state.gbr_x, 5) << "a preview leaves the point in pixels";
  state.set_mode(gerber::Mode::gerber_job);
  // The four mode flags are added up: exactly one may be set, and set_mode has to clear the one
  // before.
  EXPECT_EQ(state.mode_gbr_view + state.mode_gbr_job + state.mode_drl_job + state.mode_drl_view, 1);
  EXPECT_EQ(run(gerber::Mode::drill_job, {"G54*"}), Calls{});
  EXPECT_EQ(state.g54_pending, 0) << "the Excellon job reads no G";
}

// --- Excellon -------------------------------------------------------------------------------

TEST_F(GerberInterpreter, ExcellonJobDrillsAtEveryY) {
  // The Y triggers the whole cycle: a rapid move above the hole, the drill raised to 0, then
  // lowered by the host's depth of 0.5, the hole marked and the pen lifted. The X only sets the
  // coordinate for the next Y, so X012345 on its own line is still in force here.
  const Calls cycle = {"move 123.45,67.89 rapid", "z 0 z_up", "z -0.5 z_down", "mark", "pen up"};
  EXPECT_EQ(run(gerber::Mode::drill_job, {"X012345", "Y006789"}), cycle);
  EXPECT_TRUE(run(gerber::Mode::drill_job, {"X100"}).empty()) << "X alone drills nothing";
  // The same digits now count in thousandths, so X012345 is 12.345 and no longer 123.45.
  host.thousandths = true;
  EXPECT_EQ(run(gerber::Mode::drill_job, {"X012345Y006789"}).front(), "move 12.345,6.789 rapid");
  EXPECT_EQ(run(gerber::Mode::drill_job, {"Y1000"}).front(), "move 12.345,1 rapid")
      << "a Y alone drills at the last X";
  // Header lines give a job nothing to do: they carry tool sizes, units and remarks but no Y that
  // could start the cycle.
  EXPECT_TRUE(
      run(gerber::Mode::drill_job, {"T1C0.800", "M48", "INCH,TZ", ";FILE_FORMAT=2:4"}).empty());
}

// Both axes are shifted by 5 pixels: X3000 at scale 1 is 30 + 5 = 35, and Y2000 is 25, which is
// row 200 - 25 = 175. The circle is centred 2 pixels left of that, so its box runs from 31 to 35.
// The extent takes in the shifted point: the first hole at 15 stays within the starting 20, the
// second raises it to 35 by 25.
TEST_F(GerberInterpreter, ExcellonPreviewShowsEveryHoleLeftOfItsPoint) {
  state.preview_scale = 1;
  state.preview_max_x = state.preview_max_y = gerber::kPreviewStartExtent;
  // (1000, 1000) at scale 1: (15, 15) with the offset; the circle of radius 2 round (13, 15).
  EXPECT_EQ(run(gerber::Mode::drill_view, {"X1000Y1000"}),
            (Calls{"colour red", "circle 11,183,15,187"}));
  EXPECT_EQ(state.preview_max_x, 20);
  host.idle_moves = true;
  EXPECT_EQ(run(gerber::Mode::drill_view, {"X3000Y2000"}),
            (Calls{"colour grey", "line_to 35,175", "colour red", "circle 31,173,35,177"}));
  EXPECT_EQ(state.preview_max_x, 35);
  EXPECT_EQ(state.preview_max_y, 25);
}

// --- file loops -----------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  std::string text;
  int stop_after_lines;
  std::vector<std::string> preview_lines;
  std::vector<std::string> job_lines;
};

// Both loops hold back empty lines and aperture definitions; the job also holds back the format
// line that the preview passes on. Only the job takes the host, so only the job can be stopped:
// the request is looked at before a line is handed on, and a count of 2 lets A1 and B2 through but
// not C3.
TEST_F(GerberInterpreter, FileLoopsSkipTheirLines) {
  const LoopCase cases[] = {
      {"headers",
       "%FSLAX24Y24*%\r\n%ADD10C,0.0100*%\r\n\r\nG54D10*\r\nX1Y2D01*",
       -1,
       {"%FSLAX24Y24*%", "G54D10*", "X1Y2D01*"},
       {"G54D10*", "X1Y2D01*"}},
      {"stop before a line", "A1\nB2\nC3\n", 2, {"A1", "B2", "C3"}, {"A1", "B2"}},
      {"stop at once", "A1\n", 0, {"A1"}, {}},
  };
  for (const LoopCase& c : cases) {
    std::vector<std::string> handed;
    const auto keep = [&](std::string_view line) {
      handed.emplace_back(line);
      // Counts in both passes, though the preview never asks for it.
      --host.stop_after_lines;
    };
    std::istringstream preview_in(c.text);
    dxf::LineReader preview_lines(preview_in, "board.gbr");
    gerber::preview_pass(preview_lines, state, keep);
    EXPECT_EQ(handed, c.preview_lines) << c.name;

    handed.clear();
    // Set only now, after the preview pass has counted the same field down.
    host.stop_after_lines = c.stop_after_lines;
    std::istringstream job_in(c.text);
    dxf::LineReader job_lines(job_in, "board.gbr");
    gerber::job_pass(job_lines, state, host, keep);
    EXPECT_EQ(handed, c.job_lines) << c.name;
  }
}

// The empty second line is not handed on but still counts, so the numbers match the lines of the
// file. The state holds the number while the callback runs, where an error message can name it.
TEST_F(GerberInterpreter, LineNumberOfTheLineAtHand) {
  std::istringstream in("G54D10*\n\nX1Y1D02*\n");
  dxf::LineReader lines(in, "board.gbr");
  std::vector<std::size_t> numbers;
  gerber::preview_pass(lines, state,
                       [&](std::string_view) { numbers.push_back(state.line_number); });
  EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 3}));
}

// The name needs no dot, and "gbr" alone is enough. Mixed case is refused, and a name of fewer
// than three characters answers false instead of reading before its start.
TEST(GerberFileName, LastThreeCharactersInUpperOrLowerCase) {
  EXPECT_TRUE(gerber::gerber_file_name("board.GBR"));
  EXPECT_TRUE(gerber::gerber_file_name("board.gbr"));
  EXPECT_TRUE(gerber::gerber_file_name("gbr"));
  EXPECT_FALSE(gerber::gerber_file_name("board.Gbr"));
  EXPECT_FALSE(gerber::gerber_file_name("board.drl"));
  EXPECT_FALSE(gerber::gerber_file_name("board"));
  EXPECT_FALSE(gerber::gerber_file_name("br"));
}

// Converting a double beyond the range of int is undefined in C++, so the value is limited to a
// million either way before it becomes a pixel. NaN compares false with any number and ends at the
// lower limit. Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(GerberPreviewPixel, RoundsTiesToEvenAndHoldsFarPointsIn) {
  EXPECT_EQ(gerber::preview_pixel(2.5), 2);
  EXPECT_EQ(gerber::preview_pixel(3.5), 4);
  EXPECT_EQ(gerber::preview_pixel(1e300), 1'000'000);
  EXPECT_EQ(gerber::preview_pixel(-1e300), -1'000'000);
  EXPECT_EQ(gerber::preview_pixel(std::numeric_limits<double>::quiet_NaN()), -1'000'000);
}

}  // namespace

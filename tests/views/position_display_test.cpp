/*
 * Checks what a display tick (Timer4) makes of the machine state: the status bar's texts, the
 * trace in the table window, that window's visibility and the table-size question. Each test
 * builds its own Program, sets axes, flags or simulated switches directly, fires the timer by hand
 * and looks at texts, pixels or the port log. Panels 0 to 2 hold X, Y and Z, panels 3 to 6 the
 * switch flags. Texts change through ticks, while painting takes the state as it is at that
 * moment, so the two are checked apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "views/stopyn.h"
#include "views/views_fixture.h"

namespace {

using driver::Switch;
using harness::Program;
using views_test::image;
using views_test::picture;
using views_test::run_in_column;
using views_test::start_trace_at;
using views_test::table_options;

std::string panel_text(Program& program, int panel) {
  return program.form().StatusBar1->Panel(panel).Text;
}

// A range and not one exact colour, so that blended pixels at the edges of letters can count;
// white fails on its green and blue parts.
bool is_red(vcl::TColor c) {
  return vcl::GetRValue(c) > 160 && vcl::GetGValue(c) < 90 && vcl::GetBValue(c) < 90;
}
// The lower bound of 90 lets in the standard clGreen, whose green part is 128, and white fails on
// its red part.
bool is_green(vcl::TColor c) {
  return vcl::GetGValue(c) > 90 && vcl::GetRValue(c) < 60 && vcl::GetBValue(c) < 60;
}

// Pixels of one panel of the painted status bar that pass `test`.
int painted_pixels(TForm1& form, const vcl::TBitmap& bar, int panel,
                   const std::function<bool(vcl::TColor)>& test) {
  // Right and Bottom are exclusive, so neighbouring panels do not share pixels in the count.
  const vcl::TRect rect = form.StatusBar1->PanelRect(panel);
  int count = 0;
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    for (int x = rect.Left; x < rect.Right; ++x) count += test(bar.Pixel(x, y));
  }
  return count;
}

TEST(PositionText, CoordinatesRoundedToFourDecimalsWithComma) {
  Program program;
  TForm1& form = program.form();
  form.CheckBox19->SetChecked(false);  // no table-size question at the travel's end
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "12,5"}, {0, "0"},           {-1.23456, "-1,2346"},
               {150, "150"},   {0.99999996, "1"},  {-0.00004, "0"},
               {2.0000, "2"},  {-12.34, "-12,34"}, {0.00005001, "0,0001"}};
  // The cases cover rounding up into a new whole number (0.99999996 gives "1"), trailing zeros
  // dropped (12.5 gives "12,5") and a tiny negative that must lose its sign (-0.00004 gives "0").
  for (const auto& c : cases) {
    form.state.axes.cur_x = c.value;
    form.state.axes.cur_y = c.value;
    form.state.axes.cur_z = c.value;
    form.Timer4->Fire();
    EXPECT_EQ(panel_text(program, 0), std::string("X=") + c.text) << c.value;
    EXPECT_EQ(panel_text(program, 1), std::string("Y=") + c.text) << c.value;
    EXPECT_EQ(panel_text(program, 2), std::string("Z=") + c.text) << c.value;
  }
}

// Every coordinate that the table's travel allows, and more, shows whole in its 80-pixel panel:
// measured in the font the panel is painted with.
TEST(PositionText, EveryCoordinateFitsItsPanel) {
  Program program;
  TForm1& form = program.form();
  form.CheckBox19->SetChecked(false);
  std::array<int, 3> room_left{};  // pixels left between the text's end and the panel's edge
  // A copy of the program's own handler, taken before the next statement replaces it, so that the
  // wrapper can still call it.
  const auto paint_panel = form.StatusBar1->OnDrawPanel;
  form.StatusBar1->OnDrawPanel = [&](vcl::TStatusBar* bar, vcl::TStatusPanel* panel,
                                     const vcl::TRect& rect) {
    // The real painting runs first because TextWidth measures with the canvas font, which must be
    // the one the panel was painted with.
    paint_panel(bar, panel, rect);
    // The panels from 3 on are switch flags, and room_left has slots for the three coordinates
    // only.
    if (panel->Index > 2) return;
    // The text is taken to start 2 pixels inside the panel; a negative remainder would mean that
    // its end is cut off.
    const int text_end = rect.Left + 2 + bar->Canvas()->TextWidth(panel->Text);
    room_left[static_cast<std::size_t>(panel->Index)] = rect.Right - text_end;
  };
  for (const double value :
       {0.0, 0.0025, -0.0025, 12.5, 99.9999, -99.9999, 123.4567, 150.0025, -123.4567, -150.0025}) {
    form.state.axes.cur_x = value;
    form.state.axes.cur_y = value;
    form.state.axes.cur_z = value;
    form.Timer4->Fire();
    vcl::TBitmap bar;
    form.StatusBar1->PaintTo(bar);
    for (int panel = 0; panel < 3; ++panel) {
      EXPECT_GE(room_left[static_cast<std::size_t>(panel)], 0) << panel_text(program, panel);
    }
  }
  EXPECT_EQ(panel_text(program, 0), "X=-150,0025");
}

// Three different values, since a test that gives all axes the same coordinate could not notice
// two panels being swapped.
TEST(PositionText, EachPanelShowsItsOwnAxis) {
  Program program;
  TForm1& form = program.form();
  form.state.axes.cur_x = 12.5;
  form.state.axes.cur_y = 0;
  form.state.axes.cur_z = -1.23456;
  form.Timer4->Fire();
  EXPECT_EQ(panel_text(program, 0), "X=12,5");
  EXPECT_EQ(panel_text(program, 1), "Y=0");
  EXPECT_EQ(panel_text(program, 2), "Z=-1,2346");
}

// One combination of switch states. The name becomes part of the test's name, so googletest needs
// it unique and made of letters, digits or underscores.
struct SwitchCase {
  const char* name;
  std::array<bool, 4> closed;  // X home, Y home, Z home, max
};

class SwitchFlags : public testing::TestWithParam<SwitchCase> {};

// This list, kSwitches and SwitchCase::closed share one order: entry i belongs to panel 3 + i.
// Reordering one means reordering all three.
constexpr const char* kFlagTexts[] = {"kX", "kY", "kZ", "max"};
constexpr Switch kSwitches[] = {Switch::XHome, Switch::YHome, Switch::ZHome, Switch::Max};

TEST_P(SwitchFlags, PanelTextsAndPaintedFlagsFollowTheSwitches) {
  Program program;
  TForm1& form = program.form();
  // Open switches are forced as well, so that the result depends on the case alone and not on
  // where the simulated axes stand.
  for (int i = 0; i < 4; ++i) program.sim().force_switch(kSwitches[i], GetParam().closed[i]);
  form.Timer4->Fire();

  vcl::TBitmap bar;
  form.StatusBar1->PaintTo(bar);
  for (int i = 0; i < 4; ++i) {
    const int panel = 3 + i;
    SCOPED_TRACE(kFlagTexts[i]);
    const bool closed = GetParam().closed[i];
    // A tick writes a single space for an open switch, which differs from the empty text the panel
    // has before its first tick.
    EXPECT_EQ(panel_text(program, panel), closed ? kFlagTexts[i] : " ");
    if (closed) {
      EXPECT_GT(painted_pixels(form, bar, panel, is_red), 0);
    } else {
      EXPECT_EQ(painted_pixels(form, bar, panel, is_red), 0);
    }
  }
  // The coordinate panels are painted green in every case; finding no red there shows that a
  // triggered switch colours its own panel only.
  for (int panel = 0; panel < 3; ++panel) {
    EXPECT_GT(painted_pixels(form, bar, panel, is_green), 0) << panel;
    EXPECT_EQ(painted_pixels(form, bar, panel, is_red), 0) << panel;
  }
}

INSTANTIATE_TEST_SUITE_P(States, SwitchFlags,
                         testing::Values(SwitchCase{"AllFree", {false, false, false, false}},
                                         SwitchCase{"YHomeOnly", {false, true, false, false}},
                                         SwitchCase{"MaxOnly", {false, false, false, true}},
                                         SwitchCase{"AllTriggered", {true, true, true, true}}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(StatusBarPaint, PaintsThePresentStateNotThePanelTexts) {
  Program program;
  TForm1& form = program.form();
  form.Timer4->Fire();
  vcl::TBitmap before;
  form.StatusBar1->PaintTo(before);

  // No tick: the texts are unchanged, yet a repaint shows the switch and the new position.
  program.sim().force_switch(Switch::ZHome, true);
  form.state.axes.cur_x = 123.4567;
  vcl::TBitmap after;
  form.StatusBar1->PaintTo(after);
  EXPECT_EQ(panel_text(program, 5), " ");
  EXPECT_EQ(painted_pixels(form, before, 5, is_red), 0);
  EXPECT_GT(painted_pixels(form, after, 5, is_red), 0);
  // Panel 0 now paints "X=123,4567" in place of "X=0", so the number of green pixels has to differ
  // although no tick has run.
  EXPECT_NE(painted_pixels(form, before, 0, is_green), painted_pixels(form, after, 0, is_green));
}

TEST(DisplayTick, ReadsTheSwitchesFourTimes) {
  Program program;
  // Drops the accesses made at start-up, leaving those of this one tick.
  program.clear_port_log();
  program.form().Timer4->Fire();
  EXPECT_EQ(program.reads(LptCode2 | RegStatus), 4u);
}

TEST(DisplayTick, StopFlagFreezesTextsTraceAndWindow) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  start_trace_at(program, 45, 55);
  // The flag is set before the state changes below, so each of them is news that a running display
  // would show.
  form.state.flags.stop_flag = 1;
  form.state.axes.cur_x = 65;
  form.state.axes.cur_z = 0;
  program.sim().force_switch(Switch::XHome, true);
  program.clear_port_log();
  form.Timer4->Fire();
  EXPECT_EQ(panel_text(program, 0), "X=0.0000");  // the design text
  EXPECT_EQ(panel_text(program, 3), "");
  // With scale 10 the move from X 45 to 65 at Y 55 would cross column 550 on row 2000 - 550 =
  // 1450; white means that no segment was drawn.
  EXPECT_EQ(picture(program).Pixel(550, 1450), vcl::clWhite);
  // CheckBox9 is unchecked, so a normal tick would hide the window; it is still visible because
  // the tick left it alone.
  EXPECT_TRUE(Rab_stol->Visible());
  // An empty log shows that a stopped tick does not even read the switches.
  EXPECT_TRUE(program.port_log().empty());

  // Nothing else changes before the second tick, which must catch up on everything, including the
  // whole segment from the old trace position.
  form.state.flags.stop_flag = 0;
  form.Timer4->Fire();
  EXPECT_EQ(panel_text(program, 0), "X=65");
  EXPECT_EQ(panel_text(program, 3), "kX");
  EXPECT_EQ(picture(program).Pixel(550, 1450), vcl::clRed);
}

// A tick inside a move leaves its status texts to the step delay's dispatch: they show the
// position as it stands when a later step makes room for them, and nothing while STOP is set.
TEST(DisplayTick, StatusTextsOfATickDuringAMoveShowThePositionWhenPlaced) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped after the tick" : "moving on");
    Program program;
    TForm1& form = program.form();
    std::string text_in_tick;
    // The callback runs inside lpt_out, after its first port write, so the tick it fires counts as
    // a tick during a move.
    program.after_writes(1, [&] {
      form.state.axes.cur_x = 12.5;
      form.Timer4->Fire();
      text_in_tick = panel_text(program, 0);
      // Moves on after the tick so that the two moments can be told apart: "X=12,5" would be the
      // position at the tick, "X=20" the one when the text is placed.
      form.state.axes.cur_x = 20;
      form.state.flags.stop_flag = stopped ? 1 : 0;
    });
    form.lpt_out(kAxisY, 3, 100);
    EXPECT_EQ(text_in_tick, "X=0.0000");  // the design text
    EXPECT_EQ(panel_text(program, 0), stopped ? "X=0.0000" : "X=20");
  }
}

TEST(DisplayTick, WindowVisibleWhenCreatedThenFollowsTheCheckBox) {
  Program program;
  TForm1& form = program.form();
  EXPECT_TRUE(Rab_stol->Visible());
  form.Timer4->Fire();
  EXPECT_FALSE(Rab_stol->Visible());
  form.CheckBox9->Click();
  // Hides the window without touching the check box, so that only the next tick can bring it back.
  Rab_stol->Hide();
  form.Timer4->Fire();
  EXPECT_TRUE(Rab_stol->Visible());
}

// --- trace pens -----------------------------------------------------------------------------

struct PenCase {
  double z_idle;
  double prev_z;
  double cur_z;
  bool tool_down;
};

class TracePen : public testing::TestWithParam<PenCase> {};

// One segment from (45, 55) to (65, 55) mm on a 200 mm table (scale 10): picture row 1450 from
// column 450 to 650; the cross-section at column 550 lies between two grid columns.
TEST_P(TracePen, ColourAndWidthByPreviousAndPresentZ) {
  const PenCase& c = GetParam();
  for (int zoom : {100, 50}) {
    SCOPED_TRACE(zoom);
    Program program(table_options(200, 200));
    TForm1& form = program.form();
    Rab_stol->TrackBar1->SetPosition(zoom);
    start_trace_at(program, 45, 55);
    form.state.job.z_idle = c.z_idle;
    // Sets the previous height directly, so that one tick sees the chosen pair without an earlier
    // tick to prepare it.
    form.state.display.prev_z = c.prev_z;
    form.state.axes.cur_z = c.cur_z;
    form.state.axes.cur_x = 65;
    form.Timer4->Fire();

    const vcl::TColor colour = c.tool_down ? vcl::clRed : vcl::clGray;
    const int width = c.tool_down ? 5 : 3;
    // The grid rows of this table lie at multiples of 100, so rows 1430 to 1470 hold nothing but
    // the trace, and the run of its colour is the pen width.
    EXPECT_EQ(run_in_column(picture(program), 550, 1430, 1470, colour), width);
    // On the image: widths Round(5 f) and Round(3 f), 2 and 2 at zoom 50.
    const int image_width = zoom == 100 ? width : 2;
    // At zoom 50 the cross-section moves to column 275 and row 725, still clear of the grid row at
    // 750.
    const int x = 550 * zoom / 100;
    const int y = 1450 * zoom / 100;
    EXPECT_EQ(run_in_column(image(), x, y - 20, y + 20, colour), image_width);
    // The tick must leave the present Z as the previous one, or the next segment would be judged
    // by an outdated height.
    EXPECT_EQ(form.state.display.prev_z, c.cur_z);
  }
}

// Heights are compared after rounding to 7 decimals: 0.999999996 becomes 1 and is not below an
// idle height of 1, while 0.99999 stays below it. The last two cases show that with an idle height
// of 0 only negative Z counts as down.
INSTANTIATE_TEST_SUITE_P(Cases, TracePen,
                         testing::Values(PenCase{1, 0.5, 0.5, true},  // below the idle height
                                         PenCase{1, 1, 1, false},     // at the idle height
                                         PenCase{1, 1, 0, true},      // at Z 0 now
                                         PenCase{1, 0.5, 3, true},    // left from below
                                         PenCase{1, 0.999999996, 1, false},  // 7 decimals: 1
                                         PenCase{1, 0.99999, 2, true}, PenCase{5, 4, 4, true},
                                         PenCase{0, -0.5, -1, true}, PenCase{0, 0, 2, false}));

TEST(TracePen, PenUpFromZeroStaysRedForOneMoreTick) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  Rab_stol->TrackBar1->SetPosition(100);
  start_trace_at(program, 45, 55);
  const struct {
    double x_mm;
    double z_mm;
    vcl::TColor colour;
  } ticks[] = {{55, 0, vcl::clRed}, {65, 1, vcl::clRed}, {75, 1, vcl::clGray}};
  for (const auto& tick : ticks) {
    form.state.axes.cur_x = tick.x_mm;
    form.state.axes.cur_z = tick.z_mm;
    form.Timer4->Fire();
    // Each segment is 10 mm or 100 pixels long, so its middle lies 50 pixels before its end: 500
    // for the tick at 55 mm.
    const int middle = static_cast<int>(tick.x_mm * 10) - 50;  // of the segment just drawn
    EXPECT_EQ(picture(program).Pixel(middle, 1450), tick.colour) << tick.x_mm;
    EXPECT_EQ(image().Pixel(middle, 1450), tick.colour) << tick.x_mm;
  }
}

TEST(TracePen, ZoomedSegmentEndsAtTheImagePoint) {
  // Scale 13, zoom 50: X = 10, Y = 20 mm is image point (65, 870).
  Program program(table_options(150, 100));
  TForm1& form = program.form();
  start_trace_at(program, 0, 20);
  form.state.axes.cur_x = 10;
  form.state.axes.cur_z = 0;
  form.Timer4->Fire();
  EXPECT_EQ(image().PenPos(), (vcl::TPoint{65, 870}));
  // The picture's pen ends at column 13 * 10 = 130 and row 2000 - 13 * 20 = 1740, twice the image
  // point.
  EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{130, 1740}));
  // Column 40 lies between the segment's ends at image columns 0 and 65.
  EXPECT_EQ(run_in_column(image(), 40, 860, 880, vcl::clRed), 2);
}

// --- table-size question --------------------------------------------------------------------

// What one display tick asked: the question seen while the tick ran, answered with `answer`.
struct TickQuestion {
  bool asked = false;
  std::string text;
};

// Fires one tick and clicks the given answer if the question comes up. The call is posted before
// the tick because Fire does not return while the question waits; the question's own message loop
// delivers it. `answer` is a function so that the button is looked up only once the question is
// visible.
TickQuestion tick_answering(TForm1& form, vcl::TButton* (*answer)()) {
  TickQuestion seen;
  bool in_tick = true;
  Program::post([&] {
    // Without a question the call may arrive only after the tick; in_tick is false by then, and it
    // must neither record nor click anything.
    if (!in_tick || !F_stop->Visible()) return;
    seen.asked = true;
    seen.text = F_stop->Label1->Caption();
    answer()->Click();
  });
  form.Timer4->Fire();
  in_tick = false;
  // Has to run before the return: the posted call refers to this function's local variables and
  // must not be left waiting beyond their lifetime.
  vcl::Application->ProcessMessages();  // the action, when no question dispatched it
  return seen;
}

vcl::TButton* yes() {
  return F_stop->Button1;
}
vcl::TButton* no() {
  return F_stop->Button2;
}

// One position and the expected reaction; `watch` is the state given to CheckBox19 before the
// tick.
struct QuestionCase {
  const char* name;
  double x_mm;
  double y_mm;
  bool watch;  // CheckBox19
  bool asked;
};

class TableSizeQuestion : public testing::TestWithParam<QuestionCase> {};

TEST_P(TableSizeQuestion, AskedOnlyBeyondTheUpperLimitsWhileWatched) {
  const QuestionCase& c = GetParam();
  Program program;  // table 150 by 150, CheckBox19 checked by the settings
  TForm1& form = program.form();
  form.CheckBox19->SetChecked(c.watch);
  form.state.axes.cur_x = c.x_mm;
  form.state.axes.cur_y = c.y_mm;
  const TickQuestion seen = tick_answering(form, yes);
  EXPECT_EQ(seen.asked, c.asked);
  if (c.asked) {
    EXPECT_EQ(seen.text, "Выход за пределы, продолжить?");
    EXPECT_FALSE(form.CheckBox19->Checked());  // "ДА" stops the watch
  }
  // Holds in every case: answering yes lets the program go on, and without a question nothing sets
  // the flag.
  EXPECT_EQ(form.state.flags.stop_flag, 0);
}

// The limit itself, 150, is still allowed and 150.01 is not; X = -5 shows that the question does
// not guard the lower end.
INSTANTIATE_TEST_SUITE_P(Positions, TableSizeQuestion,
                         testing::Values(QuestionCase{"AtTravelX", 150, 10, true, false},
                                         QuestionCase{"BeyondTravelX", 150.01, 10, true, true},
                                         QuestionCase{"BeyondTravelY", 10, 150.01, true, true},
                                         QuestionCase{"BeyondButNotWatched", 150.01, 10, false,
                                                      false},
                                         QuestionCase{"NegativeX", -5, 10, true, false}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(TableSizeQuestion, NoStopsTheDisplayUntilTheFlagIsCleared) {
  Program program;
  TForm1& form = program.form();
  form.state.axes.cur_x = 160;
  const TickQuestion seen = tick_answering(form, no);
  ASSERT_TRUE(seen.asked);
  // Answering no sets the stop flag and, unlike yes, leaves the watch switched on.
  EXPECT_EQ(form.state.flags.stop_flag, 1);
  EXPECT_TRUE(form.CheckBox19->Checked());

  form.state.axes.cur_x = 170;
  EXPECT_FALSE(tick_answering(form, no).asked);  // the display stands still
  // The text still shows 160, written by the tick that asked, because the stopped tick did not
  // take over 170.
  EXPECT_EQ(panel_text(program, 0), "X=160");

  form.state.flags.stop_flag = 0;  // the running command ended
  // The position is still beyond the limit and the watch still on, so the first tick after the
  // flag is cleared asks again.
  EXPECT_TRUE(tick_answering(form, yes).asked);
  EXPECT_EQ(panel_text(program, 0), "X=170");
}

}  // namespace

// The Gerber drawing job and the Excellon drilling job on the simulated machine, by the path the
// machine traced: a small board (two apertures, D02 moves, a straight draw, a flash, a G03 full
// circle, G54 selections) against its drawing, the holes of a drill file at both divisors with
// their drill cycles and table marks, the aperture-change stop, and the aperture list that the
// file choice fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gerber_run.h"
#include "path_checks.h"
#include "views/Unit5.h"
#include "views/stopyn.h"

namespace job_runs {
namespace {

using Moves = std::vector<Move>;

constexpr double kS = kStepsPerMm;  // a mm in steps, for points given in steps

// The pen-down path split where the pen is lifted: one run of points per drawn element (or
// elements drawn without a lift between them).
std::vector<std::vector<Point>> pen_down_runs(const std::vector<Step>& steps) {
  std::vector<std::vector<Point>> runs;
  bool down = false;
  for (const Step& step : steps) {
    const bool at_zero = step.at[2] == 0;
    if (at_zero && !down) runs.emplace_back();
    if (at_zero) {
      runs.back().push_back({static_cast<double>(step.at[0]), static_cast<double>(step.at[1])});
    }
    down = at_zero;
  }
  return runs;
}

void expect_full_circle(const std::vector<Point>& path, Point centre, double radius) {
  EXPECT_LE(worst_off_circle(path, centre, radius), kCircleTolerance);
  const std::vector<double> angles = unwrapped_angles(path, centre);
  ASSERT_FALSE(angles.empty());
  EXPECT_NEAR(angles.front(), 0, 0.5);
  EXPECT_NEAR(angles.back() - angles.front(), 360, 0.5);
  EXPECT_LE(worst_turn_back(angles), 0.5);
}

// Apertures 10 (circle of 4 mm) and 11 (circle of 2 mm); a move to (10, 10), a draw to (30, 10),
// a flash of 11 at (20, 20), a move to (40, 20), a G03 circle of radius 5 back to it, and a move
// home. The header lines go past the job.
const char* const kBoard =
    "G04 test board*\n"
    "%FSLAX24Y24*%\n"
    "%MOMM*%\n"
    "%ADD10C,0.0400*%\n"
    "%ADD11C,0.0200*%\n"
    "G54D10*\n"
    "X001000Y001000D02*\n"
    "X003000Y001000D01*\n"
    "G54D11*\n"
    "X002000Y002000D03*\n"
    "X004000Y002000D02*\n"
    "G03X004000Y002000I000500D01*\n"
    "G54D10*\n"
    "X000000Y000000D02*\n"
    "M02*\n";

TEST_F(GerberRun, BoardIsTracedAlongItsDrawing) {
  choose(kBoard);
  draw();
  EXPECT_TRUE(messages().empty());
  // The flash starts at its rightmost point, 2 / 2 - 0.5 mm from its centre, and ends there; the
  // G03 circle starts and ends at the current point.
  EXPECT_EQ(
      moves(),
      (Moves{move_to(kZUp, 0, 0, 1), move_to(kRapid, 10, 10, 1), move_to(kZDown, 10, 10, 0),
             move_to(kWork, 30, 10, 0), move_to(kZUp, 30, 10, 1), move_to(kRapid, 20.5, 20, 1),
             move_to(kZDown, 20.5, 20, 0), move_to(kWork, 20.5, 20, 0), move_to(kZUp, 20.5, 20, 1),
             move_to(kRapid, 40, 20, 1), move_to(kZDown, 40, 20, 0), move_to(kWork, 40, 20, 0),
             move_to(kZUp, 40, 20, 1), move_to(kRapid, 0, 0, 1)}));
  const auto runs = pen_down_runs(steps());
  ASSERT_EQ(runs.size(), 3u);
  expect_along_polyline(runs[0], {{10 * kS, 10 * kS}, {30 * kS, 10 * kS}});
  expect_full_circle(runs[1], {20 * kS, 20 * kS}, 0.5 * kS);
  expect_full_circle(runs[2], {35 * kS, 20 * kS}, 5 * kS);
  EXPECT_EQ(program_at(), machine_at());
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_TRUE(motors_off());
}

TEST_F(GerberRun, ChoiceListsTheApertures) {
  form().StringGrid1->SetCell(3, 5, "old");
  form().StringGrid1->SetCell(4, 5, "beyond the cleared columns");
  choose(
      "%ADD10C,0.0400*%\n"
      "%ADD11R,0.0600X0.0300*%\n"
      "%AMOC8*5,1,8,0,0,1.08239X$1,22.5*%\n"
      "%ADD12OC8,0.0500*%\n");
  const vcl::TStringGrid& grid = *form().StringGrid1;
  EXPECT_EQ(grid.Cell(0, 1), "C");
  EXPECT_EQ(grid.Cell(1, 1), "4");
  EXPECT_EQ(grid.Cell(0, 2), "R");
  EXPECT_EQ(grid.Cell(1, 2), "6");
  EXPECT_EQ(grid.Cell(2, 2), "3");
  EXPECT_EQ(grid.Cell(0, 3), "-END-") << "a shape other than C or R keeps the end marker above";
  EXPECT_EQ(grid.Cell(0, 4), "-END-");
  EXPECT_EQ(grid.Cell(3, 5), "");
  EXPECT_EQ(grid.Cell(4, 5), "beyond the cleared columns");
  EXPECT_EQ(state().gerber.apertures.find(11)->at(0), 2.0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(GerberRun, MissingFileIsToldAtTheListAndAtBothPreviewPassesThenTheJobReturnsHome) {
  form().Show();  // the focus goes back to the main window from the preview window
  form().down_up(1, 100);
  form().move_to_xy(1, 1, 100);
  choose_path(program.folder() + "missing.gbr");
  ASSERT_EQ(messages().size(), 3u);
  for (const auto& message : messages()) EXPECT_EQ(message.text, "такого файла не существует");
  EXPECT_TRUE(form().Edit15->Focused());
  draw();
  EXPECT_EQ(messages().size(), 4u);
  EXPECT_EQ(moves(), (Moves{move_to(kRapid, 0, 0, 1)}));
}

TEST_F(GerberRun, ApertureChangeStopsTheJobUntilTheMessageIsClosed) {
  // The preview of the choice leaves aperture 11 selected, so the job's first selection changes.
  choose("G54D11*\nG54D10*\nX100Y100D02*\nG54D10*\nG54D11*\nX200Y100D02*\nG54D11*\n");
  form().CheckBox15->SetChecked(true);
  std::vector<std::array<std::int64_t, 3>> stood_at;
  program.dialogs().on_message = [&](const harness::ScriptedDialogs::Message& message) {
    EXPECT_EQ(message.text, "Смена апертуры");
    stood_at.push_back(machine_at());
  };
  draw();
  // At G54D11 (the first line: no change), G54D10, G54D10 again and G54D11 after the first move.
  EXPECT_EQ(stood_at, (std::vector<std::array<std::int64_t, 3>>{
                          {0, 0, 0}, {steps_of(1), steps_of(1), steps_of(1)}}));
  EXPECT_EQ(machine_at(), (std::array<std::int64_t, 3>{0, 0, steps_of(1)}));

  program.dialogs().messages.clear();
  form().CheckBox15->SetChecked(false);
  draw();
  EXPECT_TRUE(messages().empty());
}

// --- Excellon -----------------------------------------------------------------------------------

const char* const kDrillFile =
    "M48\n"
    ";FILE_FORMAT=3:3\n"
    "METRIC,TZ\n"
    "T1C0.800\n"
    "%\n"
    "G90\n"
    "T1\n"
    "X001000Y000500\n"
    "X002000\n"
    "Y001500\n"
    "M30\n";

struct DrillCase {
  const char* name;
  bool thousandths;                          // CheckBox17 "Exellon 3.3"
  std::vector<std::array<double, 2>> holes;  // mm
};

class DrillRun : public GerberRun, public testing::WithParamInterface<DrillCase> {};

TEST_P(DrillRun, DrillsEveryHoleAndMarksItOnTheTable) {
  const DrillCase& c = GetParam();
  form().CheckBox17->SetChecked(c.thousandths);
  choose(kDrillFile, "board.drl");
  ASSERT_TRUE(form().B_drill->Visible());
  drill();
  EXPECT_TRUE(messages().empty());
  // Up to the idle height first; at each hole Z rapid to 0, the hole at the Z working speed,
  // back up at the Z rapid speed.
  Moves expected = {move_to(kZUp, 0, 0, 1)};
  for (const auto& [x, y] : c.holes) {
    expected.push_back(move_to(kRapid, x, y, 1));
    expected.push_back(move_to(kZUp, x, y, 0));
    expected.push_back(move_to(kZDown, x, y, -0.5));
    expected.push_back(move_to(kZUp, x, y, 1));
  }
  expected.push_back(move_to(kRapid, 0, 0, 1));
  EXPECT_EQ(moves(), expected);

  const double zoom = Rab_stol->TrackBar1->Position() / 100.0;
  const std::int32_t scale = state().display.table_scale;
  ASSERT_GT(scale, 0);
  for (const auto& [x, y] : c.holes) {
    const int column = static_cast<int>(std::lround(scale * x));
    const int row = 2000 - static_cast<int>(std::lround(scale * y));
    EXPECT_EQ(form().table_bitmap->Canvas()->Pixel(column, row), vcl::clRed) << x << ", " << y;
    EXPECT_EQ(Rab_stol->Image1->Canvas()->Pixel(static_cast<int>(std::lround(column * zoom)),
                                                static_cast<int>(std::lround(row * zoom))),
              vcl::clRed)
        << x << ", " << y;
  }
  EXPECT_TRUE(motors_off());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillRun,
                         testing::Values(DrillCase{"Hundredths", false, {{10, 5}, {20, 15}}},
                                         DrillCase{"Thousandths", true, {{1, 0.5}, {2, 1.5}}}),
                         CaseName());

TEST_F(GerberRun, GerberJobAfterADrillJobRunsInTheGerberModeAlone) {
  choose(kDrillFile, "board.drl");
  drill();
  choose("G54D10*\nX100Y0D02*\n", "board.gbr");
  state().gerber.set_mode(gerber::Mode::drill_job);  // as if the drill mode had stayed on
  draw();
  // Over to (1, 0) and back home at rapid feed, with the tool up all the way: no hole.
  std::int64_t farthest = 0;
  for (const Step& step : steps()) {
    EXPECT_EQ(step.at[2], steps_of(1));
    farthest = std::max(farthest, step.at[0]);
  }
  EXPECT_EQ(farthest, steps_of(1));
  EXPECT_EQ(machine_at(), (std::array<std::int64_t, 3>{0, 0, steps_of(1)}));
  EXPECT_EQ(state().gerber.mode_gbr_job + state().gerber.mode_drl_job, 0);
}

TEST_F(GerberRun, StopDuringADrillJobMarksTheLineAtHandAndEndsBeforeTheNext) {
  choose("X001000Y000500\nX002000Y000500\n", "board.drl");
  program.after_writes(3 * 1000, [&] {
    harness::Program::post([] { F_stop->Button2->Click(); });  // "НЕТ"
    form().b_stop2->Click();
  });
  drill();
  const std::array<std::int64_t, 3> stopped = machine_at();
  EXPECT_LT(stopped[0], steps_of(10)) << "stopped on the way to the first hole";
  const int column =
      static_cast<int>(std::lround(state().display.table_scale * state().axes.cur_x));
  const int row =
      2000 - static_cast<int>(std::lround(state().display.table_scale * state().axes.cur_y));
  EXPECT_EQ(form().table_bitmap->Canvas()->Pixel(column, row), vcl::clRed)
      << "the first hole's mark at the machine position";
  EXPECT_EQ(state().flags.stop_flag, 0);
  EXPECT_EQ(state().flags.job_running, 0);
}

}  // namespace
}  // namespace job_runs

// The DXF drawing jobs on the simulated machine, by the path the machine traced: the pen-down
// path against the drawing, the pen lifts and rapid moves of the start tolerance, the rounding of
// the job values and the moves of the 3D job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_run_fixture.h"
#include "path_checks.h"

namespace job_runs {
namespace {

using Moves = std::vector<Move>;

constexpr double kS = kStepsPerMm;  // a mm in steps, for points given in steps

// --- elements drawn along the drawing -----------------------------------------------------------

TEST_F(JobRun, SquareOfLinesIsDrawnSideBySideWithThePenDown) {
  use_file(Dxf().line(1, 1, 2, 1).line(2, 1, 2, 2).line(2, 2, 1, 2).line(1, 2, 1, 1).text());
  draw();
  EXPECT_TRUE(messages().empty());
  // Up, over at rapid feed, down; the sides meet, so the pen stays down; back to 0,0 at the end.
  EXPECT_EQ(moves(),
            (Moves{move_to(kZUp, 0, 0, 1), move_to(kRapid, 1, 1, 1), move_to(kZDown, 1, 1, 0),
                   move_to(kWork, 1, 1, 0), move_to(kZUp, 1, 1, 1), move_to(kRapid, 0, 0, 1)}));
  expect_along_polyline(pen_down_path(),
                        {{kS, kS}, {2 * kS, kS}, {2 * kS, 2 * kS}, {kS, 2 * kS}, {kS, kS}});
}

TEST_F(JobRun, CircleIsDrawnCounterClockwiseOnceRoundFromAngleZero) {
  use_file(Dxf().circle(1, 1, 1).text());
  draw();
  EXPECT_TRUE(messages().empty());
  // The last of the 361 chord ends lies a hair short of the start: on the same step.
  EXPECT_EQ(moves(),
            (Moves{move_to(kZUp, 0, 0, 1), move_to(kRapid, 2, 1, 1), move_to(kZDown, 2, 1, 0),
                   move_to(kWork, 2, 1, 0), move_to(kZUp, 2, 1, 1), move_to(kRapid, 0, 0, 1)}));
  const std::vector<Point> path = pen_down_path();
  const Point centre{kS, kS};
  EXPECT_LE(worst_off_circle(path, centre, kS), kCircleTolerance);
  const std::vector<double> angles = unwrapped_angles(path, centre);
  ASSERT_FALSE(angles.empty());
  EXPECT_NEAR(angles.front(), 0, 0.01);
  EXPECT_NEAR(angles.back() - angles.front(), 360, 0.2);
  EXPECT_LE(worst_turn_back(angles), 0.05);
}

struct ArcCase {
  const char* name;
  double a1, a2;  // degrees, as in the file
  // The pen-down path: its first angle, and the lowest, highest and last angle relative to it
  double start, lowest, highest, end;
};

class ArcPath : public JobRun, public testing::WithParamInterface<ArcCase> {};

TEST_P(ArcPath, RunsCounterClockwiseInWholeDegrees) {
  const ArcCase& c = GetParam();
  form().CB_vozvrat->SetChecked(false);
  use_file(Dxf().arc(1, 1, 1, c.a1, c.a2).text());
  draw();
  EXPECT_TRUE(messages().empty());
  const std::vector<Point> path = pen_down_path();
  const Point centre{kS, kS};
  EXPECT_LE(worst_off_circle(path, centre, kS), kCircleTolerance);
  std::vector<double> angles = unwrapped_angles(path, centre);
  ASSERT_FALSE(angles.empty());
  const double start = angles.front();
  for (double& a : angles) a -= start;
  constexpr double kDegreeTolerance = 0.3;  // a step and a half at a radius of 512 steps
  EXPECT_NEAR(std::remainder(start - c.start, 360), 0, kDegreeTolerance);
  EXPECT_NEAR(*std::min_element(angles.begin(), angles.end()), c.lowest, kDegreeTolerance);
  EXPECT_NEAR(*std::max_element(angles.begin(), angles.end()), c.highest, kDegreeTolerance);
  EXPECT_NEAR(angles.back(), c.end, kDegreeTolerance);
  // Only the pen is lifted and the tool taken to the start, at rapid feed: no moves but these.
  const Moves list = moves();
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], move_to(kZUp, 0, 0, 1));
  EXPECT_EQ(list[1].feed, kRapid.name);
  EXPECT_EQ(list[2].feed, kZDown.name);
  for (std::size_t i = 3; i < list.size(); ++i) EXPECT_EQ(list[i].feed, kWork.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcPath,
    testing::Values(ArcCase{"ThroughZeroDegrees", 350, 10, 350, 0, 20, 20},
                    ArcCase{"EndBelowStartGoesRoundTheLongWay", 90, 0, 90, 0, 270, 270},
                    // The first working move goes back from 0.5 to 0 degrees.
                    ArcCase{"HalfDegreesRoundToEven", 0.5, 90.5, 0.5, -0.5, 89.5, 89.5},
                    ArcCase{"QuarterInTheSecondQuadrant", 90, 180, 90, 0, 90, 90}),
    CaseName());

TEST_F(JobRun, ArcWithEqualAnglesMakesNoWorkingMoveAtItsStart) {
  form().CB_vozvrat->SetChecked(false);
  use_file(Dxf().arc(1, 1, 1, 0, 0).text());
  draw();
  EXPECT_EQ(moves(),
            (Moves{move_to(kZUp, 0, 0, 1), move_to(kRapid, 2, 1, 1), move_to(kZDown, 2, 1, 0)}));
}

// --- the start tolerance ------------------------------------------------------------------------

struct StartCase {
  const char* name;
  bool tool_up;  // the tool at the idle height when the job starts, else at Z 0
  double x1, y1, x2, y2;
  Moves moves;
};

class LineStart : public JobRun, public testing::WithParamInterface<StartCase> {};

TEST_P(LineStart, LiftsThePenOnlyBeyondTheTolerance) {
  const StartCase& c = GetParam();
  form().CB_vozvrat->SetChecked(false);
  form().MaskEdit1->SetText("4");  // the DXF values as written
  if (c.tool_up) form().down_up(1, 100);
  use_file(Dxf().line(c.x1, c.y1, c.x2, c.y2).text());
  draw();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(moves(), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineStart,
    testing::Values(
        StartCase{"HalfTheToleranceAway", false, 0.005, 0.005, 1, 0.5, {move_to(kWork, 1, 0.5, 0)}},
        StartCase{"HalfTheToleranceAwayPenUp",
                  true,
                  -0.005,
                  0.005,
                  1,
                  0.5,
                  {move_to(kZDown, 0, 0, 0), move_to(kWork, 1, 0.5, 0)}},
        StartCase{"ExactlyTheTolerance", false, 0.01, -0.01, 1, 0.5, {move_to(kWork, 1, 0.5, 0)}},
        StartCase{"TwiceTheToleranceInX",
                  false,
                  0.02,
                  0,
                  1,
                  0.5,
                  {move_to(kZUp, 0, 0, 1), move_to(kRapid, 0.02, 0, 1), move_to(kZDown, 0.02, 0, 0),
                   move_to(kWork, 1, 0.5, 0)}},
        StartCase{"TwiceTheToleranceInY",
                  false,
                  0,
                  -0.02,
                  1,
                  0.5,
                  {move_to(kZUp, 0, 0, 1), move_to(kRapid, 0, -0.02, 1),
                   move_to(kZDown, 0, -0.02, 0), move_to(kWork, 1, 0.5, 0)}},
        StartCase{"FarWithThePenUp",
                  true,
                  0.5,
                  0.5,
                  1,
                  0.5,
                  {move_to(kRapid, 0.5, 0.5, 1), move_to(kZDown, 0.5, 0.5, 0),
                   move_to(kWork, 1, 0.5, 0)}},
        // The end is the tool's place exactly: neither the pen nor the tool moves.
        StartCase{"ZeroLengthAtTheTool", true, 0, 0, 0, 0, {}},
        StartCase{"EndingAtTheTool", true, 0.005, 0, 0, 0, {}}),
    CaseName());

TEST_F(JobRun, CircleStartedAtItsCentreLiftsThePenAndOneStartedNearItsStartDoesNot) {
  form().CB_vozvrat->SetChecked(false);
  form().MaskEdit1->SetText("4");
  // The first circle has the tool as its centre; the second starts 0.005 mm from where the
  // first one ends, at (0.5, 0).
  use_file(Dxf().circle(0, 0, 0.5).circle(-0.495, 0.005, 1).text());
  draw();
  // The second circle's chords begin and end at its start (0.505, 0.005): steps 258.56, 2.56.
  EXPECT_EQ(moves(), (Moves{move_to(kZUp, 0, 0, 1), move_to(kRapid, 0.5, 0, 1),
                            move_to(kZDown, 0.5, 0, 0), Move{kWork.name, {259, 3, 0}}}));
}

// --- job values ---------------------------------------------------------------------------------

struct RoundingCase {
  const char* name;
  const char* decimals;  // MaskEdit1
  const char* x;         // the LINE's end as written in the file
  const char* y;
  double worked_x, worked_y;
};

class JobRounding : public JobRun, public testing::WithParamInterface<RoundingCase> {};

TEST_P(JobRounding, TakesTheValuesToTheDecimalsOfTheJobTab) {
  const RoundingCase& c = GetParam();
  form().CB_vozvrat->SetChecked(false);
  form().MaskEdit1->SetText(c.decimals);
  use_file(Dxf()
               .lines({"  0", "LINE", "  8", "0", " 10", "0.0", " 20", "0.0", " 11", c.x, " 21",
                       c.y, "  0"})
               .text());
  draw();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(moves(), (Moves{move_to(kWork, c.worked_x, c.worked_y, 0)}));
  EXPECT_EQ(state().axes.cur_x, static_cast<double>(steps_of(c.worked_x)) / kStepsPerMm);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobRounding,
    testing::Values(RoundingCase{"NoDecimalsTiesToEven", "0", "2.5", "3.5", 2, 4},
                    RoundingCase{"TwoDecimals", "2", "0.125", "0,375", 0.12, 0.38},
                    RoundingCase{"OneDecimal", "1", "0.25", "-0,45", 0.2, -0.4},
                    RoundingCase{"ExponentForm", "2", "1.0E-5", "1", 0, 1}),
    CaseName());

// --- the 3D job ---------------------------------------------------------------------------------

double distance_3d(const std::array<std::int64_t, 3>& p, const std::array<double, 3>& a,
                   const std::array<double, 3>& b) {
  std::array<double, 3> d{}, q{};
  double length2 = 0, dot = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    d[i] = b[i] - a[i];
    q[i] = static_cast<double>(p[i]) - a[i];
    length2 += d[i] * d[i];
    dot += q[i] * d[i];
  }
  const double t = length2 == 0 ? 0 : std::clamp(dot / length2, 0.0, 1.0);
  double sum = 0;
  for (std::size_t i = 0; i < 3; ++i) sum += (q[i] - t * d[i]) * (q[i] - t * d[i]);
  return std::sqrt(sum);
}

TEST_F(JobRun, ThreeDJobRunsEveryLineAtTheWorkingFeedInXYAndZ) {
  form().CB_3d_dxf->SetChecked(true);
  // Each line starts where the tool is not, in Z too.
  use_file(Dxf().line_3d(0.5, 0, 0.25, 1, 1, -0.5).line_3d(1, 1, -0.25, 0, 0.5, 0.25).text());
  draw();
  EXPECT_TRUE(messages().empty());
  const std::vector<std::array<double, 3>> corners = {{0, 0, 0},
                                                      {0.5 * kS, 0, 0.25 * kS},
                                                      {kS, kS, -0.5 * kS},
                                                      {kS, kS, -0.25 * kS},
                                                      {0, 0.5 * kS, 0.25 * kS}};
  const std::vector<Step> path = steps();
  std::size_t i = 0;
  std::size_t corner = 1;
  double worst = 0;
  for (; i < path.size() && path[i].period_ticks == kWork.period_ticks; ++i) {
    double nearest = INFINITY;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
      nearest = std::min(nearest, distance_3d(path[i].at, corners[k], corners[k + 1]));
    }
    worst = std::max(worst, nearest);
    if (corner < corners.size() && distance_3d(path[i].at, corners[corner], corners[corner]) == 0) {
      ++corner;
    }
  }
  EXPECT_LE(worst, std::sqrt(3.0)) << "within a step in each axis";
  EXPECT_EQ(corner, corners.size()) << "corners reached in order";
  // Then the return to 0,0: the pen up and the rapid move.
  const std::vector<Step> rest(path.begin() + static_cast<std::ptrdiff_t>(i), path.end());
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(moves().end()[-2], move_to(kZUp, 0, 0.5, 1));
  EXPECT_EQ(moves().back(), move_to(kRapid, 0, 0, 1));
  for (const Step& step : rest) EXPECT_NE(step.period_ticks, kWork.period_ticks);
}

TEST_F(JobRun, ThreeDJobPassesOverCirclesAndArcs) {
  form().CB_3d_dxf->SetChecked(true);
  form().CB_vozvrat->SetChecked(false);
  use_file(Dxf().circle(1, 1, 1).arc(0, 0, 1, 0, 90).line_3d(0, 0, 0, 0.25, 0, 0).text());
  draw();
  EXPECT_EQ(moves(), (Moves{move_to(kWork, 0.25, 0, 0)}));
}

}  // namespace
}  // namespace job_runs

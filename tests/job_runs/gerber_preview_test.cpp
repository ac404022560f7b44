// The Gerber and Excellon preview by its pixels: the grid at the fitted scale, a flash, a
// straight draw, an idle move with and without "холостые перемещ", an Excellon hole, and the
// preview left alone while a job runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gerber_run.h"
#include "preview_pixels.h"
#include "views/video.h"

namespace job_runs {
namespace {

using vcl::TColor;

// Aperture 10, a circle of 2 mm; a move to (60, 40) units, a flash there, a draw to (100, 50).
// The first pass finds the extents 100 by 50, so the 300 x 200 image takes the scale
// min(300 / 100, 200 / 50) = 3: the grid lines stand 30 pixels apart from the bottom-left
// corner, the move ends at (180, 80) and the flash is a circle of radius 4 round it.
const char* const kBoard =
    "%ADD10C,0.0200*%\n"
    "G54D10*\n"
    "X006000Y004000D02*\n"
    "X006000Y004000D03*\n"
    "X010000Y005000D01*\n";

struct Probe {
  int x, y;
  TColor colour;
};

struct PixelCase {
  const char* name;
  bool idle_moves;  // CheckBox14
  std::vector<Probe> probes;
};

class GerberPreviewPixels : public GerberRun, public testing::WithParamInterface<PixelCase> {};

TEST_P(GerberPreviewPixels, StandWhereTheScalePutsThem) {
  const PixelCase& c = GetParam();
  choose(kBoard);
  form().CheckBox14->SetChecked(c.idle_moves);  // a click on the box draws the preview again
  ASSERT_TRUE(messages().empty());
  ASSERT_EQ(preview().PictureWidth(), 300);
  ASSERT_EQ(preview().PictureHeight(), 200);
  EXPECT_DOUBLE_EQ(state().gerber.preview_scale, 3);
  for (const Probe& p : c.probes) {
    EXPECT_EQ(preview().Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
  }
  // The flash's circle: its top and left edges red, its inside left white by the brush.
  EXPECT_TRUE(near(180, 76, vcl::clRed));
  EXPECT_TRUE(near(176, 80, vcl::clRed));
  EXPECT_EQ(preview().Pixel(178, 78), vcl::clWhite);
  EXPECT_TRUE(sim().events().empty());
}

// The draw runs from (180, 80) to (300, 50): at column 240 it stands at row 65. The idle move
// runs from the bottom-left corner (0, 200) to (180, 80): at column 72 at row 152, off the grid.
INSTANTIATE_TEST_SUITE_P(Cases, GerberPreviewPixels,
                         testing::Values(PixelCase{"IdleMovesHidden",
                                                   false,
                                                   {{15, 170, vcl::clSilver},
                                                    {30, 100, vcl::clSilver},
                                                    {45, 185, vcl::clWhite},
                                                    {240, 65, vcl::clBlue},
                                                    {72, 152, vcl::clWhite}}},
                                         PixelCase{"IdleMovesShown",
                                                   true,
                                                   {{15, 170, vcl::clSilver},
                                                    {240, 65, vcl::clBlue},
                                                    {72, 152, vcl::clSilver}}}),
                         CaseName());

TEST_F(GerberRun, ExcellonPreviewShowsEveryHoleAsASmallCircle) {
  // One hole at (100, 50) units plus the offset of 5 at scale 1: extents 105 by 55, scale
  // min(300 / 105, 200 / 55); the hole at (100 s + 5, 50 s + 5), its circle of radius 2 to the
  // left of it.
  choose("M48\nMETRIC\n%\nX010000Y005000\nM30\n", "board.drl");
  ASSERT_TRUE(messages().empty());
  const double s = std::min(300 / 105.0, 200 / 55.0);
  EXPECT_DOUBLE_EQ(state().gerber.preview_scale, s);
  const int x = static_cast<int>(std::lround(10000 * s / 100 + 5));
  const int y = 200 - static_cast<int>(std::lround(5000 / 100.0 * s + 5));
  EXPECT_TRUE(near(x - 2, y - 2, vcl::clRed));  // top of the circle
  EXPECT_TRUE(near(x - 2, y + 2, vcl::clRed));  // bottom
  EXPECT_EQ(state().gerber.mode_drl_view, 1);
  EXPECT_EQ(state().gerber.mode_gbr_view, 0);
}

TEST_F(GerberRun, PreviewDuringAJobChangesNothing) {
  choose("G54D10*\nX100Y100D02*\nX200Y200D02*\n");
  const std::vector<TColor> before = all_pixels();
  bool clicked = false;
  program.after_writes(30, [&] {
    form().CheckBox14->SetChecked(true);  // runs the preview, as Button10 does
    form().Button10->Click();
    clicked = true;
  });
  draw();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(state().gerber.mode_gbr_view, 0) << "the job's mode stayed";
  EXPECT_EQ(all_pixels(), before);
  // The job went on to its end.
  EXPECT_EQ(machine_at(), (std::array<std::int64_t, 3>{0, 0, steps_of(1)}));
}

}  // namespace
}  // namespace job_runs

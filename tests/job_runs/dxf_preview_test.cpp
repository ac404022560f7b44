// The DXF preview by its pixels: the origin cross, the grid, the elements and the idle moves at
// known places of the 300 x 200 picture, the window's size, a drawing without span, a missing
// file, a value that does not convert, and "Просмотр" while a job runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_run_fixture.h"
#include "preview_pixels.h"
#include "views/video.h"

namespace job_runs {
namespace {

using vcl::TColor;

class Preview : public JobRun {
 protected:
  void show(const std::string& dxf) {
    use_file(dxf);
    form().Call_V_render->Click();
  }
};

struct Probe {
  int x, y;
  TColor colour;
  bool near = false;  // anywhere within a row of y
};

struct PixelCase {
  const char* name;
  std::string dxf;
  bool idle_moves;  // CB_holost
  std::vector<Probe> probes;
};

class PreviewPixels : public Preview, public testing::WithParamInterface<PixelCase> {};

TEST_P(PreviewPixels, StandWhereTheFitPutsThem) {
  const PixelCase& c = GetParam();
  use_file(c.dxf);
  form().CB_holost->SetChecked(c.idle_moves);  // a click on the box draws the preview as well
  form().Call_V_render->Click();
  ASSERT_TRUE(messages().empty());
  ASSERT_EQ(preview().PictureWidth(), 300);
  ASSERT_EQ(preview().PictureHeight(), 200);
  for (const Probe& p : c.probes) {
    if (p.near) {
      EXPECT_TRUE(near_row(p.x, p.y, p.colour)) << "at " << p.x << ", " << p.y;
    } else {
      EXPECT_EQ(preview().Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
  }
  if (!c.idle_moves) {
    EXPECT_EQ(count_of(vcl::clRed), 0);
  }
}

// Two lines of a drawing that spans X -15..25 and Y -5..15: k = min(300 / 50, 200 / 30) = 6, a
// drawing point (x, y) at column trunc((x + 15) * 6), row 200 - trunc((y + 5) * 6). The top line
// A lies on row 80 from column 0 to 240, the side B on column 240 from row 80 down; the origin
// is at (90, 170); grid lines stand on columns 0, 60, 120, ... and rows 200, 140, 80, 20.
const std::string kTopThenSide = Dxf().line(-15, 15, 25, 15).line(25, 15, 25, -5).text();
const std::string kSideThenTop = Dxf().line(25, 15, 25, -5).line(-15, 15, 25, 15).text();

// A circle of radius 20 at (50, 50) alone: k = min(300 / 50, 200 / 50) = 4, its box from
// column 0 to 160 and from row 40 to 200. A quarter arc of radius 10 at the origin from 0 to 90
// degrees: k = 200 / 30, its box from (0, 67) to (133, 200), centre (66, 133).
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPixels,
    testing::Values(
        PixelCase{"CrossGridAndLines",
                  kTopThenSide,
                  false,
                  {{45, 170, vcl::clBlue},     // the cross's horizontal arm
                   {90, 185, vcl::clBlue},     // its vertical arm, below the origin
                   {90, 120, vcl::clBlue},     // and above it, 10 units up: row 110
                   {90, 105, vcl::clWhite},    // beyond the arm
                   {60, 170, vcl::clSilver},   // the grid is drawn over the cross
                   {60, 100, vcl::clSilver},   // a grid column
                   {200, 140, vcl::clSilver},  // a grid row
                   {150, 80, vcl::clBlack},    // line A, over the grid row 80
                   {240, 80, vcl::clBlack},    // A's end
                   {240, 150, vcl::clBlack},   // line B
                   {200, 100, vcl::clWhite},
                   {250, 100, vcl::clWhite}}},
        // The pen starts at (0, nearest((15 + 5) * 6)) = (0, 120); the first idle move goes to
        // B's start (240, 80), the second from B's end (240, 200) to A's start (0, 80).
        PixelCase{"IdleMovesInRed",
                  kSideThenTop,
                  true,
                  {{150, 95, vcl::clRed, true},
                   {100, 130, vcl::clRed, true},
                   {240, 150, vcl::clBlack},
                   {150, 80, vcl::clBlack}}},
        PixelCase{"IdleMovesNotShown",
                  kSideThenTop,
                  false,
                  {{150, 95, vcl::clWhite, true}, {100, 130, vcl::clWhite, true}}},
        // X 0..1000, Y 0..600: k = 300 / 1010; the grid reaches trunc(500 * k) = 148 pixels, its
        // line at 250 units on row 200 - 74 and on column 74.
        PixelCase{"GridOverTheFirst500UnitsOnly",
                  Dxf().line(0, 0, 1000, 600).text(),
                  false,
                  {{100, 126, vcl::clSilver},
                   {200, 126, vcl::clWhite},
                   {74, 100, vcl::clSilver},
                   {74, 40, vcl::clWhite}}},
        PixelCase{"Circle",
                  Dxf().circle(50, 50, 20).text(),
                  false,
                  {{80, 40, vcl::clBlack, true},    // top
                   {159, 120, vcl::clBlack, true},  // right
                   {80, 199, vcl::clBlack, true},   // bottom
                   {70, 110, vcl::clWhite}}},       // inside
        PixelCase{"QuarterArcThroughTheUpperRight",
                  Dxf().arc(0, 0, 10, 0, 90).text(),
                  false,
                  {{113, 86, vcl::clBlack, true},   // 45 degrees
                   {19, 180, vcl::clWhite, true},   // 225 degrees: not drawn
                   {19, 86, vcl::clWhite, true}}},  // 135 degrees: not drawn
        // The pen starts at (0, nearest(15 * 200 / 30)) = (0, 100); the idle move ends at the
        // arc's end point (66, 67), not at its start (133, 133).
        PixelCase{"IdleMoveEndsAtTheArcsEnd",
                  Dxf().arc(0, 0, 10, 0, 90).text(),
                  true,
                  {{33, 83, vcl::clRed, true}, {50, 112, vcl::clWhite, true}}},
        PixelCase{"ArcThroughZeroDegrees",
                  Dxf().arc(0, 0, 10, 350, 10).text(),
                  false,
                  {{132, 133, vcl::clBlack, true},   // 0 degrees
                   {113, 86, vcl::clWhite, true},    // 45 degrees: not drawn
                   {19, 86, vcl::clWhite, true}}}),  // 135 degrees: not drawn
    CaseName());

// --- the window ---------------------------------------------------------------------------------

TEST_F(Preview, WindowIsShownAt300By200AndAPreviewFillsALargerWindow) {
  ASSERT_FALSE(Form2->Visible());
  show(kTopThenSide);
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Width(), 300);
  EXPECT_EQ(Form2->Height(), 200);
  EXPECT_EQ(Form2->Caption(), "Просмотр файла");

  // The operator enlarges the window: the next preview is fitted to the larger image, k = 10.
  Form2->SetWidth(500);
  Form2->SetHeight(300);
  form().Call_V_render->Click();
  EXPECT_EQ(Form2->Width(), 500);
  EXPECT_EQ(preview().PictureWidth(), 500);
  EXPECT_EQ(preview().PictureHeight(), 300);
  EXPECT_EQ(preview().Pixel(250, 100), vcl::clBlack);  // line A: row 300 - 200, to column 400
  EXPECT_EQ(preview().Pixel(400, 200), vcl::clBlack);  // line B
  // Closed, it comes back at 300 x 200, and so does its picture.
  Form2->Close();
  EXPECT_FALSE(Form2->Visible());
  form().Call_V_render->Click();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Width(), 300);
  EXPECT_EQ(Form2->Height(), 200);
  EXPECT_EQ(preview().PictureWidth(), 300);
  EXPECT_EQ(preview().PictureHeight(), 200);
  EXPECT_EQ(preview().Pixel(150, 80), vcl::clBlack);
}

struct BlankCase {
  const char* name;
  std::string dxf;
};

class BlankPreview : public Preview, public testing::WithParamInterface<BlankCase> {};

TEST_P(BlankPreview, LeavesThePictureWhite) {
  const BlankCase& c = GetParam();
  show(Dxf().line(0, 0, 100, 50).text());  // something to clear
  show(c.dxf);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(count_of(vcl::clWhite), 300 * 200);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankPreview,
                         testing::Values(BlankCase{"NoDrawnEntities", Dxf().point(5, 5).text()},
                                         BlankCase{"EverythingAtOnePoint",
                                                   Dxf().line(3, 4, 3, 4).circle(3, 4, 0).text()},
                                         BlankCase{"EmptyFile", ""}),
                         CaseName());

TEST_F(Preview, MissingFileIsToldAndTheWindowStaysHidden) {
  form().name_files->SetText(program.folder() + "none.dxf");
  form().Show();  // the focus goes to a control of a shown window
  form().e_sped->SetFocus();
  form().Call_V_render->Click();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "такого файла не существует");
  EXPECT_TRUE(form().name_files->Focused());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(count_of(vcl::clWhite), preview().PictureWidth() * preview().PictureHeight());
}

TEST_F(Preview, ValueThatDoesNotConvertEndsThePreviewWithTheDefaultReport) {
  show(Dxf()
           .line(0, 0, 10, 10)
           .lines({"  0", "CIRCLE", "  8", "0", " 10", "1", " 20", "1", " 40", "r"})
           .text());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "'r' is not a valid floating point value");
  EXPECT_EQ(messages()[0].caption, vcl::Application->Title());
  // The extents pass failed: nothing but the white picture.
  EXPECT_EQ(count_of(vcl::clWhite), 300 * 200);
}

TEST_F(Preview, PreviewButtonDoesNothingWhileAJobRunsButTheIdleMovesBoxDraws) {
  use_file(Dxf().line(0, 0, 0.5, 0.5).text());
  bool shown_by_button = true;
  bool shown_by_box = false;
  program.after_writes(30, [&] {
    form().Call_V_render->Click();
    shown_by_button = Form2->Visible();
    form().CB_holost->Click();
    shown_by_box = Form2->Visible();
  });
  draw();
  EXPECT_FALSE(shown_by_button);
  EXPECT_TRUE(shown_by_box);
  EXPECT_TRUE(messages().empty());
  // The job went on to its end after the preview.
  EXPECT_EQ(machine_at(), (std::array<std::int64_t, 3>{0, 0, steps_of(1)}));
  // k = 200 / 10.5: the line runs from (0, 200) to (9, 191).
  EXPECT_TRUE(near_row(4, 196, vcl::clBlack));
}

}  // namespace
}  // namespace job_runs

#include <gtest/gtest.h>

#include "views/views_fixture.h"

namespace {

using harness::Program;
using views_test::image;
using views_test::picture;
using views_test::start_trace_at;
using views_test::table_options;

struct GridCase {
  const char* name;
  int travel_x_mm;
  int travel_y_mm;
  int step;       // pixels between grid lines
  int last_line;  // the last column and row with a line
  int right;      // outline: right edge column
  int top;        // outline: top edge row
};

class TableGrid : public testing::TestWithParam<GridCase> {};

TEST_P(TableGrid, LinesEveryTenMillimetresAcrossThePicture) {
  const GridCase& c = GetParam();
  Program program(table_options(c.travel_x_mm, c.travel_y_mm));
  const vcl::TCanvas& canvas = picture(program);
  const int between = c.step / 2;  // a place between two lines of the other direction
  for (int line = c.step; line <= c.last_line; line += c.step) {
    if (line == c.right) continue;  // under the outline
    SCOPED_TRACE(line);
    EXPECT_EQ(canvas.Pixel(line, between), vcl::clSilver);
    EXPECT_EQ(canvas.Pixel(between, line), vcl::clSilver);
    // Pen width 5: two pixels either side of the line, and nothing three pixels off.
    EXPECT_EQ(canvas.Pixel(line + 2, between), vcl::clSilver);
    EXPECT_EQ(canvas.Pixel(line + 3, between), vcl::clWhite);
    EXPECT_EQ(canvas.Pixel(between, line - 3), vcl::clWhite);
    EXPECT_EQ(canvas.Pixel(line + between, line + between), vcl::clWhite);
  }
}

TEST_P(TableGrid, OutlineAroundTheTableFromTheBottomLeftCorner) {
  const GridCase& c = GetParam();
  Program program(table_options(c.travel_x_mm, c.travel_y_mm));
  const vcl::TCanvas& canvas = picture(program);
  const int middle_x = c.right / 2 + 7;  // off the grid lines
  const int middle_y = (c.top + 2000) / 2 + 7;
  EXPECT_EQ(canvas.Pixel(1, middle_y), vcl::clBlue);            // left edge
  EXPECT_EQ(canvas.Pixel(middle_x, c.top + 1), vcl::clBlue);    // top edge
  EXPECT_EQ(canvas.Pixel(c.right - 1, middle_y), vcl::clBlue);  // right edge
  EXPECT_EQ(canvas.Pixel(middle_x, 1999), vcl::clBlue);         // bottom edge
  // Pen width 7: three pixels on either side of the edge, seen inside the picture.
  EXPECT_EQ(canvas.Pixel(middle_x, c.top + 3), vcl::clBlue);
  EXPECT_NE(canvas.Pixel(middle_x, c.top + 4), vcl::clBlue);
  EXPECT_EQ(canvas.Pixel(c.right - 3, middle_y), vcl::clBlue);
  EXPECT_NE(canvas.Pixel(c.right - 4, middle_y), vcl::clBlue);
  // The picture's pen stands at the start position X = Y = 0.
  EXPECT_EQ(canvas.PenPos(), (vcl::TPoint{0, 2000}));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableGrid,
    testing::Values(GridCase{"Square200", 200, 200, 100, 1900, 2000, 0},
                    // Scale Round(13.33) = 13; the rows count from the top edge.
                    GridCase{"Wide150x100", 150, 100, 130, 1950, 1950, 700}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(TableGrid, RowsCountFromTheTopEdgeOfThePicture) {
  Program program(table_options(150, 100));
  const vcl::TCanvas& canvas = picture(program);
  EXPECT_EQ(canvas.Pixel(65, 1950), vcl::clSilver);  // the lowest row, 50 pixels above the edge
  EXPECT_EQ(canvas.Pixel(65, 1990), vcl::clWhite);   // no row at the table's bottom edge
}

TEST(TableGrid, BelowOnePixelPerMillimetreNoGridIsDrawn) {
  // Round(2000 / 4000) = 0: no grid spacing; start-up must still finish.
  Program program(table_options(4000, 4000));
  TForm1& form = program.form();
  ASSERT_EQ(form.state.display.table_scale, 0);
  for (int at : {2, 500, 1000, 1999}) {
    EXPECT_EQ(picture(program).Pixel(at, 5), vcl::clWhite) << at;
    EXPECT_EQ(picture(program).Pixel(5, at), vcl::clWhite) << at;
  }
  EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{0, 2000}));
}

TEST(TableZoom, TrackBarSetsLabelScrollRangesAndTheScaledCopy) {
  Program program(table_options(150, 100));
  const struct {
    int zoom;
    const char* label;
    int side;  // of the scaled picture
  } cases[] = {{100, "100%  ", 2000}, {75, "75%  ", 1500}, {50, "50%  ", 1000}, {20, "20%  ", 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    Rab_stol->TrackBar1->SetPosition(c.zoom);
    EXPECT_EQ(Rab_stol->Label2->Caption(), c.label);
    EXPECT_EQ(Rab_stol->ScrollBox1->VertRange(), c.side);
    EXPECT_EQ(Rab_stol->ScrollBox1->HorzRange(), c.side);
    // The outline's right edge (column 1950, width 7) at zoom / 100 of its place.
    const int edge_x = 1950 * c.zoom / 100;
    const int edge_y = 1350 * c.zoom / 100;
    EXPECT_EQ(image().Pixel(edge_x, edge_y), vcl::clBlue);
    // Outside the scaled square the image stays white, whatever the picture holds there.
    if (c.side < 2000) {
      EXPECT_EQ(picture(program).Pixel(c.side + 80, 1300), vcl::clSilver);  // a grid row
      EXPECT_EQ(image().Pixel(c.side + 80, 1300), vcl::clWhite);
    }
  }
}

TEST(TableZoom, AtFullZoomTheImageShowsThePicturePixelForPixel) {
  Program program(table_options(150, 100));
  Rab_stol->TrackBar1->SetPosition(100);
  for (int y = 0; y < 2000; y += 37) {
    for (int x = 0; x < 2000; x += 41) {
      ASSERT_EQ(image().Pixel(x, y), picture(program).Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(TableZoom, ThePensStandAtTheCurrentPositionInEachMapping) {
  // Scale 13, zoom 50: table pixel (130, 1740), image point (65, 870).
  Program program(table_options(150, 100));
  start_trace_at(program, 10, 20);
  EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{130, 1740}));
  EXPECT_EQ(image().PenPos(), (vcl::TPoint{65, 870}));

  // The image point is rounded once: ((13 * 10.1) * 0.5, (2000 - 13 * 0.1) * 0.5) = (65.65,
  // 999.35), where halving the table pixel (131, 1999) would give row Round(999.5) = 1000.
  start_trace_at(program, 10.1, 0.1);
  EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{131, 1999}));
  EXPECT_EQ(image().PenPos(), (vcl::TPoint{66, 999}));
}

TEST(TableClear, ClearRemovesTheTraceAndRedrawsGridAndOutline) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  Rab_stol->TrackBar1->SetPosition(100);
  start_trace_at(program, 45, 55);
  form.state.axes.cur_x = 65;  // across the grid column 500 and 600, on row 1450
  form.state.axes.cur_z = 0;
  form.Timer4->Fire();
  ASSERT_EQ(picture(program).Pixel(550, 1450), vcl::clRed);
  ASSERT_EQ(image().Pixel(550, 1450), vcl::clRed);

  Rab_stol->Button2->Click();
  EXPECT_EQ(picture(program).Pixel(550, 1450), vcl::clWhite);
  EXPECT_EQ(picture(program).Pixel(500, 1450), vcl::clSilver);
  EXPECT_EQ(image().Pixel(550, 1450), vcl::clWhite);
  EXPECT_EQ(image().Pixel(500, 1450), vcl::clSilver);
  EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{650, 1450}));
}

// A tick inside a move leaves its trace lines to the step delay's dispatch; whatever uses the
// pictures next (a read, the clear) finds them drawn first, in the order they were asked for.
TEST(TableClear, TraceOfATickDuringAMoveIsDrawnBeforeWhatFollowsIt) {
  for (const bool clear_after_tick : {false, true}) {
    SCOPED_TRACE(clear_after_tick ? "tick, then clear" : "tick alone");
    Program program(table_options(200, 200));
    TForm1& form = program.form();
    Rab_stol->TrackBar1->SetPosition(100);
    start_trace_at(program, 45, 55);
    form.state.axes.cur_z = 0;
    program.after_writes(1, [&] {
      form.state.axes.cur_x = 65;  // across the grid columns 500 and 600, on row 1450
      form.Timer4->Fire();
      if (clear_after_tick) Rab_stol->Button2->Click();
    });
    form.lpt_out(kAxisY, 2, 100);  // Y moves by far less than a pixel
    const vcl::TColor trace = clear_after_tick ? vcl::clWhite : vcl::clRed;
    EXPECT_EQ(picture(program).Pixel(550, 1450), trace);
    EXPECT_EQ(image().Pixel(550, 1450), trace);
    EXPECT_EQ(picture(program).PenPos(), (vcl::TPoint{650, 1450}));
  }
}

TEST(TableClear, ClearAlsoRemovesTheTraceOutsideTheScaledPicture) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  start_trace_at(program, 45, 55);  // zoom 50: image point (225, 725)
  form.state.axes.cur_y = -20;      // below the table: image point (225, 1100)
  form.state.axes.cur_z = 0;
  form.Timer4->Fire();
  ASSERT_EQ(image().Pixel(225, 1050), vcl::clRed);

  Rab_stol->Button2->Click();
  EXPECT_EQ(image().Pixel(225, 1050), vcl::clWhite);
}

TEST(TableWindow, CheckBoxShowsTheWindowAndDrawsTheGridOverTheTrace) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  Rab_stol->TrackBar1->SetPosition(100);
  start_trace_at(program, 45, 55);
  form.state.axes.cur_x = 65;
  form.state.axes.cur_z = 0;
  form.Timer4->Fire();  // also hides the window: the box is unchecked
  ASSERT_FALSE(Rab_stol->Visible());
  ASSERT_EQ(picture(program).Pixel(500, 1450), vcl::clRed);

  form.CheckBox9->Click();
  EXPECT_TRUE(Rab_stol->Visible());
  EXPECT_EQ(picture(program).Pixel(500, 1450), vcl::clSilver);  // the grid over the trace
  EXPECT_EQ(picture(program).Pixel(550, 1450), vcl::clRed);     // the trace stays
  EXPECT_EQ(image().Pixel(500, 1450), vcl::clSilver);
  EXPECT_EQ(image().Pixel(550, 1450), vcl::clRed);

  form.CheckBox9->Click();
  EXPECT_FALSE(Rab_stol->Visible());
}

TEST(TableWindow, ClosingTheWindowUnchecksTheBoxAndCheckingShowsItAgain) {
  Program program(table_options(200, 200));
  TForm1& form = program.form();
  form.CheckBox9->Click();
  ASSERT_TRUE(Rab_stol->Visible());

  Rab_stol->Close();
  EXPECT_FALSE(form.CheckBox9->Checked());
  EXPECT_FALSE(Rab_stol->Visible());
  form.Timer4->Fire();
  EXPECT_FALSE(Rab_stol->Visible());

  form.CheckBox9->Click();
  EXPECT_TRUE(Rab_stol->Visible());
}

TEST(TableWindow, AcceptsEveryNewSize) {
  Program program;
  Rab_stol->SetClientSize(300, 250);
  EXPECT_EQ(Rab_stol->ClientWidth(), 300);
  EXPECT_EQ(Rab_stol->ClientHeight(), 250);
}

}  // namespace

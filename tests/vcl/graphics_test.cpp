// Pixels of canvas drawing on bitmaps and image controls.
#include "vcl/graphics.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "vcl/extctrls.h"
#include "vcl/qt_glue.h"
#include "vcl_fixture.h"

namespace {

using vcl::TColor;

void resize(vcl::TBitmap& bitmap, int width, int height) {
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
}

std::set<TColor> colours_of(const vcl::TCanvas& canvas) {
  std::set<TColor> colours;
  for (int y = 0; y < canvas.PictureHeight(); ++y) {
    for (int x = 0; x < canvas.PictureWidth(); ++x) colours.insert(canvas.Pixel(x, y));
  }
  return colours;
}

// The columns of row y that hold `colour`, as "first..last" ("" when none).
std::string columns_of(const vcl::TCanvas& canvas, int y, TColor colour) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < canvas.PictureWidth(); ++x) {
    if (canvas.Pixel(x, y) != colour) continue;
    if (first < 0) first = x;
    last = x;
  }
  return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last);
}

TEST(VclBitmap, StartsWhiteAndKeepsItsPictureWhenGrown) {
  vcl::TBitmap bitmap;
  resize(bitmap, 20, 10);
  EXPECT_EQ(colours_of(bitmap), std::set<TColor>{vcl::clWhite});
  bitmap.Brush.Color = vcl::clRed;
  bitmap.FillRect({0, 0, 5, 5});
  bitmap.SetWidth(40);
  EXPECT_EQ(bitmap.Width(), 40);
  EXPECT_EQ(bitmap.Pixel(4, 4), vcl::clRed);
  EXPECT_EQ(bitmap.Pixel(30, 4), vcl::clWhite);
  EXPECT_EQ(bitmap.Pixel(-1, 0), vcl::clWhite);
}

TEST(VclCanvas, WideLineCoversItsWidthWithRoundEndsAndNoAntialiasing) {
  vcl::TBitmap bitmap;
  resize(bitmap, 100, 100);
  bitmap.Pen = {vcl::clRed, 5};
  bitmap.MoveTo(50, 20);
  bitmap.LineTo(50, 80);
  EXPECT_EQ(columns_of(bitmap, 50, vcl::clRed), "48..52");
  EXPECT_EQ(columns_of(bitmap, 18, vcl::clRed), "49..51");  // the round end reaches 2 further
  EXPECT_EQ(columns_of(bitmap, 17, vcl::clRed), "");
  EXPECT_EQ(colours_of(bitmap), (std::set<TColor>{vcl::clWhite, vcl::clRed}));
  EXPECT_EQ(bitmap.PenPos(), (vcl::TPoint{50, 80}));
}

// The distance of point p from the segment a-b.
double distance_to_segment(double px, double py, vcl::TPoint a, vcl::TPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  const double t =
      squared == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / squared, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Slanted, steep and flat lines of odd and even widths, some with ends far beyond the picture:
// every pixel whose centre lies clearly within half the width of the segment is set, and none
// that lies clearly beyond it.
TEST(VclCanvas, WideLinesSetThePixelsWithinHalfTheirWidth) {
  struct Line {
    vcl::TPoint from, to;
    int width;
  };
  const Line lines[] = {
      {{10, 10}, {50, 30}, 5},        {{50, 30}, {10, 10}, 5},        {{20, 55}, {27, 5}, 4},
      {{5, 40}, {55, 41}, 7},         {{30, 30}, {31, 31}, 10},       {{12, 48}, {44, 12}, 2},
      {{-90000, 20}, {90000, 40}, 6}, {{25, -70000}, {35, 70000}, 3}, {{58, 2}, {70, 2}, 9},
  };
  for (const Line& line : lines) {
    vcl::TBitmap bitmap;
    resize(bitmap, 60, 60);
    bitmap.Pen = {vcl::clRed, line.width};
    bitmap.MoveTo(line.from.x, line.from.y);
    bitmap.LineTo(line.to.x, line.to.y);
    const double radius = line.width / 2.0;
    int wrong = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) {
        const double distance = distance_to_segment(x, y, line.from, line.to);
        const bool set = bitmap.Pixel(x, y) == vcl::clRed;
        if ((distance < radius - 0.05 && !set) || (distance > radius + 0.05 && set)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << line.from.x << "," << line.from.y << " - " << line.to.x << ","
                        << line.to.y << " width " << line.width;
  }
}

// A pixel centre on the edge of an even-width line counts on the edge's bottom and right side;
// a line of no length sets nothing, as with the painter.
TEST(VclCanvas, WideLineEdgesAndLinesOfNoLength) {
  vcl::TBitmap bitmap;
  resize(bitmap, 40, 40);
  bitmap.Pen = {vcl::clRed, 2};
  bitmap.MoveTo(5, 15);
  bitmap.LineTo(25, 15);
  EXPECT_EQ(columns_of(bitmap, 14, vcl::clRed), "");
  EXPECT_EQ(columns_of(bitmap, 15, vcl::clRed), "5..26");  // 26: one to the right of the end
  EXPECT_EQ(columns_of(bitmap, 16, vcl::clRed), "5..25");
  EXPECT_EQ(columns_of(bitmap, 17, vcl::clRed), "");

  bitmap.Pen = {vcl::clBlue, 4};
  bitmap.MoveTo(30, 20);
  bitmap.LineTo(30, 35);
  EXPECT_EQ(columns_of(bitmap, 28, vcl::clBlue), "29..32");

  bitmap.Pen = {vcl::clGreen, 5};
  bitmap.MoveTo(10, 30);
  bitmap.LineTo(10, 30);
  EXPECT_EQ(colours_of(bitmap), (std::set<TColor>{vcl::clWhite, vcl::clRed, vcl::clBlue}));
}

TEST(VclCanvas, LinesOfWidthZeroAndOneArePixelWide) {
  for (int width : {0, 1}) {
    vcl::TBitmap bitmap;
    resize(bitmap, 40, 40);
    bitmap.Pen = {vcl::clBlack, width};
    bitmap.MoveTo(10, 5);
    bitmap.LineTo(10, 30);
    EXPECT_EQ(columns_of(bitmap, 20, vcl::clBlack), "10..10");
  }
}

// A slanted one-pixel line: both ends set, one pixel in every column of a flat line and in every
// row of a steep one, each next to the one before; the same pixels whichever end it starts from.
TEST(VclCanvas, SlantedPixelLinesRunFromEndToEndWithoutGaps) {
  struct Line {
    vcl::TPoint from, to;
  };
  for (const Line& line :
       {Line{{3, 4}, {33, 15}}, Line{{30, 2}, {21, 37}}, Line{{5, 35}, {35, 5}}}) {
    std::set<std::pair<int, int>> drawn[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
      vcl::TBitmap bitmap;
      resize(bitmap, 40, 40);
      bitmap.Pen = {vcl::clBlack, 1};
      bitmap.MoveTo(reversed ? line.to.x : line.from.x, reversed ? line.to.y : line.from.y);
      bitmap.LineTo(reversed ? line.from.x : line.to.x, reversed ? line.from.y : line.to.y);
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
          if (bitmap.Pixel(x, y) == vcl::clBlack) drawn[reversed].insert({x, y});
        }
      }
    }
    const std::set<std::pair<int, int>>& pixels = drawn[0];
    EXPECT_TRUE(pixels.count({line.from.x, line.from.y}) && pixels.count({line.to.x, line.to.y}));
    const int dx = std::abs(line.to.x - line.from.x);
    const int dy = std::abs(line.to.y - line.from.y);
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    for (const auto& [x, y] : pixels) {
      int neighbours = 0;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx)
          neighbours += (nx != x || ny != y) && pixels.count({nx, ny});
      }
      EXPECT_GE(neighbours, 1) << x << "," << y;
    }
    EXPECT_EQ(drawn[1].size(), pixels.size());
  }
}

// A line whose ends lie far off the picture still shows where it crosses it.
TEST(VclCanvas, PixelLineFarBeyondThePictureIsClipped) {
  vcl::TBitmap bitmap;
  resize(bitmap, 40, 40);
  bitmap.Pen = {vcl::clBlack, 1};
  bitmap.MoveTo(-1'000'000, 5);
  bitmap.LineTo(1'000'000, 5);
  EXPECT_EQ(columns_of(bitmap, 5, vcl::clBlack), "0..39");
  EXPECT_EQ(columns_of(bitmap, 6, vcl::clBlack), "");
}

TEST(VclCanvas, EllipseIsOutlinedWithThePenAndFilledWithTheBrush) {
  vcl::TBitmap bitmap;
  resize(bitmap, 60, 60);
  bitmap.Pen = {vcl::clBlue, 1};
  bitmap.Brush.Color = vcl::clSilver;
  bitmap.MoveTo(3, 4);
  bitmap.Ellipse(10, 10, 51, 51);
  EXPECT_EQ(columns_of(bitmap, 30, vcl::clBlue), "10..50");
  EXPECT_EQ(bitmap.Pixel(30, 30), vcl::clSilver);
  EXPECT_EQ(bitmap.Pixel(12, 12), vcl::clWhite);
  EXPECT_EQ(colours_of(bitmap), (std::set<TColor>{vcl::clWhite, vcl::clBlue, vcl::clSilver}));
  EXPECT_EQ(bitmap.PenPos(), (vcl::TPoint{3, 4}));
}

// Pixels of `colour` in the quadrants around (cx, cy), leaving out the axes themselves.
struct Quadrants {
  int upper_right = 0, upper_left = 0, lower_left = 0, lower_right = 0;
};
Quadrants quadrants_of(const vcl::TCanvas& canvas, int cx, int cy, TColor colour) {
  Quadrants q;
  for (int y = 0; y < canvas.PictureHeight(); ++y) {
    for (int x = 0; x < canvas.PictureWidth(); ++x) {
      if (canvas.Pixel(x, y) != colour || std::abs(x - cx) < 3 || std::abs(y - cy) < 3) continue;
      int& count = y < cy ? (x > cx ? q.upper_right : q.upper_left)
                          : (x > cx ? q.lower_right : q.lower_left);
      ++count;
    }
  }
  return q;
}

TEST(VclCanvas, ArcRunsCounterClockwiseOnTheScreen) {
  vcl::TBitmap quarter;
  resize(quarter, 110, 110);
  quarter.MoveTo(1, 2);
  quarter.Arc(0, 0, 101, 101, 100, 50, 50, 0);  // from 3 o'clock to 12 o'clock
  const Quadrants q = quadrants_of(quarter, 50, 50, vcl::clBlack);
  EXPECT_GT(q.upper_right, 50);
  EXPECT_EQ(q.upper_left + q.lower_left + q.lower_right, 0);
  EXPECT_EQ(quarter.PenPos(), (vcl::TPoint{1, 2}));

  vcl::TBitmap three_quarters;
  resize(three_quarters, 110, 110);
  three_quarters.Arc(0, 0, 101, 101, 50, 0, 100, 50);  // from 12 o'clock round to 3 o'clock
  const Quadrants r = quadrants_of(three_quarters, 50, 50, vcl::clBlack);
  EXPECT_EQ(r.upper_right, 0);
  EXPECT_GT(r.upper_left, 50);
  EXPECT_GT(r.lower_left, 50);
  EXPECT_GT(r.lower_right, 50);
}

TEST(VclCanvas, ArcBetweenTheSameRaysIsTheWholeEllipse) {
  vcl::TBitmap bitmap;
  resize(bitmap, 110, 110);
  bitmap.Arc(0, 0, 101, 101, 100, 50, 100, 50);
  const Quadrants q = quadrants_of(bitmap, 50, 50, vcl::clBlack);
  EXPECT_GT(q.upper_right, 50);
  EXPECT_GT(q.upper_left, 50);
  EXPECT_GT(q.lower_left, 50);
  EXPECT_GT(q.lower_right, 50);
  EXPECT_EQ(bitmap.Pixel(50, 50), vcl::clWhite);  // an arc fills nothing
}

TEST(VclCanvas, FillRectLeavesRightAndBottomOut) {
  vcl::TBitmap bitmap;
  resize(bitmap, 20, 20);
  bitmap.Brush.Color = vcl::clGreen;
  bitmap.FillRect({2, 3, 6, 8});
  EXPECT_EQ(columns_of(bitmap, 3, vcl::clGreen), "2..5");
  EXPECT_EQ(columns_of(bitmap, 7, vcl::clGreen), "2..5");
  EXPECT_EQ(columns_of(bitmap, 8, vcl::clGreen), "");
}

TEST(VclCanvas, TextOutDrawsInTheFontColourOnTheBrush) {
  vcl::TBitmap bitmap;
  resize(bitmap, 100, 40);
  bitmap.Brush.Color = vcl::clSilver;
  bitmap.Font.Color = vcl::clRed;
  bitmap.TextOut(5, 5, "X=12,5");
  EXPECT_EQ(colours_of(bitmap), (std::set<TColor>{vcl::clWhite, vcl::clSilver, vcl::clRed}));
  EXPECT_EQ(bitmap.Pixel(5, 5), vcl::clSilver);
  EXPECT_EQ(bitmap.Pixel(4, 5), vcl::clWhite);
  EXPECT_GT(bitmap.PenPos().x, 5);
}

// TextOut sets exactly the pixels that shaping and drawing the text in its font sets, and
// TextWidth is the font's own advance: for texts laid out from cached glyphs and for texts that
// must be shaped (kerned pairs, characters the font lacks, bytes that are no UTF-8, a text
// beyond the longest one laid out from the cache), at whole and clipped places.
TEST(VclCanvas, TextOutSetsThePixelsOfTheShapedText) {
  vcl::TFont bold_status;
  bold_status.Name = "Tahoma";
  bold_status.Size = 10;
  bold_status.Bold = true;
  vcl::TFont plain;  // the desktop's 11-pixel face
  vcl::TFont large;
  large.Name = "Arial";
  large.Height = 18;
  const char* const texts[] = {
      "X=-150,0025",
      "Y=12,5",
      "Z=0",
      "kX",
      "max",
      " ",
      "100%",
      "AVATAR To Wa",
      "-X-Y",
      "Grüße →",
      "",
      "0,0001",
      "Ж=-1,5",
      "\xC0\xAF=1",
      "\xF0\x9F\x98\x80 1",
      "1,2345678901234567890123456789012345678901234567890123456789012345"};
  struct Place {
    int x;
    int y;
  };
  for (const vcl::TFont& face : {bold_status, plain, large}) {
    for (const char* text : texts) {
      for (const Place place : {Place{3, 4}, Place{-5, -3}, Place{70, 10}}) {
        SCOPED_TRACE(std::string(text) + " in " + face.Name + " at " + std::to_string(place.x));
        vcl::TBitmap bitmap;
        resize(bitmap, 90, 30);
        bitmap.Font = face;
        bitmap.Font.Color = vcl::clGreen;
        bitmap.Brush.Color = vcl::clSilver;
        bitmap.TextOut(place.x, place.y, text);

        const QFont font = vcl::to_qfont(face, false);
        const QFontMetrics metrics(font);
        const QString qt_text = QString::fromUtf8(text);
        const int width = metrics.horizontalAdvance(qt_text);
        EXPECT_EQ(bitmap.TextWidth(text), width);
        QImage shaped(90, 30, QImage::Format_RGB32);
        shaped.fill(Qt::white);
        {
          QPainter painter(&shaped);
          painter.fillRect(QRect(place.x, place.y, width, metrics.height()), QColor(192, 192, 192));
          painter.setFont(font);
          painter.setPen(QColor(0, 128, 0));
          painter.drawText(place.x, place.y + metrics.ascent(), qt_text);
        }
        EXPECT_TRUE(bitmap.image() == shaped);
      }
    }
  }
}

// A source of 200 by 200 in four quadrants: black, blue / green, silver.
class VclBlockCopy : public testing::TestWithParam<int> {
 protected:
  VclBlockCopy() {
    resize(source, 200, 200);
    resize(target, 300, 300);
    for (auto [rect, colour] : {std::pair{vcl::TRect{0, 0, 100, 100}, vcl::clBlack},
                                std::pair{vcl::TRect{100, 0, 200, 100}, vcl::clBlue},
                                std::pair{vcl::TRect{0, 100, 100, 200}, vcl::clGreen},
                                std::pair{vcl::TRect{100, 100, 200, 200}, vcl::clSilver}}) {
      source.Brush.Color = colour;
      source.FillRect(rect);
    }
    target.Brush.Color = vcl::clRed;
    target.FillRect({0, 0, 300, 300});
  }
  vcl::TBitmap source;
  vcl::TBitmap target;
};

TEST_P(VclBlockCopy, CopiesTheWholeSourceScaledToTheZoomAndNothingElse) {
  const int zoom = GetParam();
  const int half = 100 * zoom / 100;  // a source quadrant's side on the target
  source.SetZoomMapping(zoom);
  target.BitBlt(0, 0, 300, 300, source, 0, 0);
  EXPECT_EQ(columns_of(target, 0, vcl::clBlack), "0.." + std::to_string(half - 1));
  EXPECT_EQ(columns_of(target, 0, vcl::clBlue),
            std::to_string(half) + ".." + std::to_string(2 * half - 1));
  EXPECT_EQ(columns_of(target, half, vcl::clGreen), "0.." + std::to_string(half - 1));
  EXPECT_EQ(columns_of(target, 2 * half - 1, vcl::clSilver),
            std::to_string(half) + ".." + std::to_string(2 * half - 1));
  EXPECT_EQ(target.Pixel(2 * half, 0), vcl::clRed);
  EXPECT_EQ(target.Pixel(0, 2 * half), vcl::clRed);
  EXPECT_EQ(colours_of(target),
            (std::set<TColor>{vcl::clBlack, vcl::clBlue, vcl::clGreen, vcl::clSilver, vcl::clRed}));
}

INSTANTIATE_TEST_SUITE_P(VclZooms, VclBlockCopy, testing::Values(100, 50, 20));

TEST_F(VclBlockCopy, RegionIsGivenInTheSourcesLogicalUnits) {
  source.SetZoomMapping(50);
  target.BitBlt(10, 10, 60, 60, source, 50, 50);  // source pixels 100.. on the target from 10
  EXPECT_EQ(target.Pixel(10, 10), vcl::clSilver);
  EXPECT_EQ(target.Pixel(59, 59), vcl::clSilver);
  EXPECT_EQ(target.Pixel(60, 60), vcl::clRed);  // the source ends at 50 + 100 / 2 units
  EXPECT_EQ(target.Pixel(9, 10), vcl::clRed);
}

// Paint rectangles an image control's widget receives.
class PaintRecorder : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted |= static_cast<QPaintEvent*>(event)->rect();
    return false;
  }
  QRect painted;
};

using VclImage = vcl_test::FormTest;

TEST_F(VclImage, RepaintsOnlyWhereItWasDrawn) {
  auto* image = new vcl::TImage(form, form, 400, 400);
  image->SetBounds(0, 0, 400, 400);
  form->SetClientSize(400, 400);
  form->Show();
  vcl_test::deliver_events();
  PaintRecorder recorder;
  image->widget()->installEventFilter(&recorder);

  vcl::TCanvas* canvas = image->Canvas();
  canvas->Pen = {vcl::clRed, 3};
  canvas->MoveTo(10, 10);
  canvas->LineTo(20, 10);
  vcl_test::deliver_events();
  EXPECT_FALSE(recorder.painted.isEmpty());
  EXPECT_TRUE(QRect(0, 0, 30, 30).contains(recorder.painted));
  EXPECT_EQ(canvas->Pixel(15, 10), vcl::clRed);

  image->ClearPicture();
  EXPECT_EQ(canvas->Pixel(15, 10), vcl::clWhite);
}

}  // namespace

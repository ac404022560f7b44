// The arrow pictures of the jog buttons.
#include <gtest/gtest.h>

#include "machine/arrow_glyphs.h"
#include "manual_fixture.h"

namespace manual_test {
namespace {

struct ArrowCase {
  const char* name;
  ArrowDirection direction;
  int width;
  int height;
  vcl::TPoint tip;   // the only black pixel of the band at the pointed end
  vcl::TPoint tail;  // the middle of the band at the other end, 7 pixels wide
};

class Arrow : public testing::TestWithParam<ArrowCase> {};

// Black pixels across the arrow at a distance along it: a row for up and down, a column else.
int black_across(const vcl::TBitmap& picture, bool vertical, int at) {
  int count = 0;
  const int across = vertical ? picture.Width() : picture.Height();
  for (int i = 0; i < across; ++i) {
    if ((vertical ? picture.Pixel(i, at) : picture.Pixel(at, i)) == vcl::clBlack) ++count;
  }
  return count;
}

TEST_P(Arrow, PointsItsWayOnTheTransparentGround) {
  const ArrowCase& c = GetParam();
  vcl::TBitmap picture;
  draw_arrow(picture, c.direction);

  EXPECT_EQ(picture.Width(), c.width);
  EXPECT_EQ(picture.Height(), c.height);
  for (vcl::TPoint corner :
       {vcl::TPoint{0, 0}, vcl::TPoint{c.width - 1, 0}, vcl::TPoint{0, c.height - 1},
        vcl::TPoint{c.width - 1, c.height - 1}}) {
    EXPECT_EQ(picture.Pixel(corner.x, corner.y), kArrowGround);
  }
  const bool vertical = c.width < c.height;
  EXPECT_EQ(picture.Pixel(c.tip.x, c.tip.y), vcl::clBlack);
  EXPECT_EQ(black_across(picture, vertical, vertical ? c.tip.y : c.tip.x), 1);
  EXPECT_EQ(picture.Pixel(c.tail.x, c.tail.y), vcl::clBlack);
  EXPECT_EQ(black_across(picture, vertical, vertical ? c.tail.y : c.tail.x), 7);
  // Nothing beyond the tip.
  const int beyond =
      vertical ? c.tip.y + (c.tip.y < c.tail.y ? -1 : 1) : c.tip.x + (c.tip.x < c.tail.x ? -1 : 1);
  EXPECT_EQ(black_across(picture, vertical, beyond), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arrow,
    testing::Values(ArrowCase{"Up", ArrowDirection::Up, 23, 25, {11, 3}, {11, 21}},
                    ArrowCase{"Down", ArrowDirection::Down, 23, 25, {11, 21}, {11, 3}},
                    ArrowCase{"Left", ArrowDirection::Left, 25, 23, {3, 11}, {21, 11}},
                    ArrowCase{"Right", ArrowDirection::Right, 25, 23, {21, 11}, {3, 11}}),
    CaseName());

}  // namespace
}  // namespace manual_test

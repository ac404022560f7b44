// Arrow pictures of the jog buttons.
#include "machine/arrow_glyphs.h"

#include <utility>

#include "app/Unit1.h"

namespace {

// Sizes in pixels: across the arrow and along it.
constexpr int kAcross = 23;
constexpr int kAlong = 25;
constexpr int kHeadLength = 10;  // the head widens by one pixel per side per row
constexpr int kShaftLength = 9;
constexpr int kShaftHalfWidth = 3;
constexpr int kArrowLength = kHeadLength + kShaftLength;

}  // namespace

void draw_arrow(vcl::TBitmap& picture, ArrowDirection direction) {
  const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
  const bool tip_first = direction == ArrowDirection::Up || direction == ArrowDirection::Left;
  picture.SetWidth(vertical ? kAcross : kAlong);
  picture.SetHeight(vertical ? kAlong : kAcross);
  picture.Brush.Color = kArrowGround;
  picture.FillRect({0, 0, picture.Width(), picture.Height()});

  // One band across the arrow for every distance from the tip.
  picture.Brush.Color = vcl::clBlack;
  constexpr int centre = kAcross / 2;
  constexpr int margin = (kAlong - kArrowLength) / 2;
  for (int from_tip = 0; from_tip < kArrowLength; ++from_tip) {
    const int half_width = from_tip < kHeadLength ? from_tip : kShaftHalfWidth;
    const int at = tip_first ? margin + from_tip : kAlong - 1 - margin - from_tip;
    const int low = centre - half_width;
    const int high = centre + half_width + 1;
    picture.FillRect(vertical ? vcl::TRect{low, at, high, at + 1}
                              : vcl::TRect{at, low, at + 1, high});
  }
}

void TForm1::set_arrow_glyphs() {
  const std::pair<vcl::TBitBtn*, ArrowDirection> arrows[] = {
      {B_up, ArrowDirection::Up},     {B_down, ArrowDirection::Down},
      {B_left, ArrowDirection::Left}, {B_right, ArrowDirection::Right},
      {B_z_up, ArrowDirection::Up},   {B_z_down, ArrowDirection::Down}};
  for (const auto& [button, direction] : arrows) {
    vcl::TBitmap picture;
    draw_arrow(picture, direction);
    button->SetGlyph(picture, kArrowGround);
  }
}

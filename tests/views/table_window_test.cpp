// The working-table window as the operator finds it: its parts at their design places with
// their texts, the picture's origin in view at the start, and the parts following the window's
// size.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/layout.h"
#include "views/views_fixture.h"

namespace {

using harness::Place;
using harness::Program;

constexpr int kToolBarHeight = 29;
constexpr int kScrolledDown = 523;

// The scroll box fills the window below the tool bar, which spans the window's top.
void expect_layout(int width, int height) {
  SCOPED_TRACE(testing::Message() << width << " x " << height);
  EXPECT_EQ(Rab_stol->ClientWidth(), width);
  EXPECT_EQ(Rab_stol->ClientHeight(), height);
  EXPECT_EQ(harness::place_of(*Rab_stol->ToolBar1), (Place{0, 0, width, kToolBarHeight}));
  EXPECT_EQ(harness::place_of(*Rab_stol->ScrollBox1),
            (Place{0, kToolBarHeight, width, std::max(0, height - kToolBarHeight)}));
}

TEST(TableWindowDesign, PartsStandAtTheirDesignPlacesWithTheirTexts) {
  Program program;
  EXPECT_EQ(Rab_stol->Caption(), "Рабочий стол 2");
  expect_layout(594, 613);
  const struct {
    const char* name;
    const vcl::TControl* control;
    Place place;
    const char* text;
  } parts[] = {
      {"Label1", Rab_stol->Label1, {0, -1, -1, 23}, "Масштаб "},
      {"TrackBar1", Rab_stol->TrackBar1, {-1, -1, 112, 23}, nullptr},
      {"Label2", Rab_stol->Label2, {-1, -1, -1, 23}, "50% "},
      {"Button2", Rab_stol->Button2, {-1, -1, 69, 23}, "очистить"},
      {"Image1", Rab_stol->Image1, {0, 0, 2000, 2000}, nullptr},
  };
  const vcl::TControl* previous = nullptr;
  for (const auto& part : parts) {
    SCOPED_TRACE(part.name);
    EXPECT_EQ(harness::place_of(*part.control), part.place);
    if (part.text != nullptr) {
      EXPECT_EQ(harness::caption_of(*part.control), part.text);
      EXPECT_TRUE(harness::text_fits(*part.control, part.text));
    }
    // The tool bar's controls stand left to right, one after the other.
    if (previous != nullptr && part.control->Parent() == Rab_stol->ToolBar1) {
      EXPECT_EQ(part.control->Left(), previous->Left() + previous->Width());
    }
    previous = part.control;
  }
  EXPECT_EQ(Rab_stol->TrackBar1->Min(), 20);
  EXPECT_EQ(Rab_stol->TrackBar1->Max(), 100);
  EXPECT_EQ(Rab_stol->TrackBar1->Position(), 50);
  for (int zoom : {20, 75, 100}) {
    Rab_stol->TrackBar1->SetPosition(zoom);
    EXPECT_TRUE(harness::text_fits(*Rab_stol->Label2, Rab_stol->Label2->Caption())) << zoom;
  }
}

// At the design zoom the picture's bottom-left corner, the table's origin where the tool stands
// at the start, is in view without scrolling: the box starts scrolled down by 523 pixels.
TEST(TableWindowDesign, StartsWithTheTablesOriginInView) {
  Program program;
  vcl::TScrollBox& box = *Rab_stol->ScrollBox1;
  ASSERT_TRUE(Rab_stol->Visible());
  EXPECT_EQ(box.VertPosition(), kScrolledDown);
  ASSERT_EQ(Rab_stol->TrackBar1->Position(), 50);
  const int origin_row = 2000 * 50 / 100;  // the picture's bottom edge in the zoomed copy
  EXPECT_GE(origin_row, box.VertPosition());
  EXPECT_LT(origin_row, box.VertPosition() + box.ClientHeight());

  // Hidden by the first display tick, shown again with "Виртуальный стол": still there.
  program.form().Timer4->Fire();
  ASSERT_FALSE(Rab_stol->Visible());
  program.form().CheckBox9->Click();
  ASSERT_TRUE(Rab_stol->Visible());
  EXPECT_EQ(box.VertPosition(), kScrolledDown);
  EXPECT_EQ(views_test::image().PenPos(), (vcl::TPoint{0, origin_row}));  // where the tool stands
}

// Larger or smaller, the window leaves no margin and keeps its scroll bars inside: the whole
// picture can still be scrolled into view.
TEST(TableWindowDesign, PartsFollowTheWindowsSize) {
  Program program;
  vcl::TScrollBox& box = *Rab_stol->ScrollBox1;
  const struct {
    int width;
    int height;
  } sizes[] = {{900, 800}, {300, 250}, {594, 613}, {150, 40}};
  for (const auto& size : sizes) {
    Rab_stol->SetClientSize(size.width, size.height);
    expect_layout(size.width, size.height);
    if (size.height - kToolBarHeight < 100) continue;  // no room for the scroll bars
    box.SetVertPosition(2000);
    EXPECT_EQ(box.VertPosition() + box.ClientHeight(), box.VertRange()) << size.width;
    EXPECT_LE(box.ClientWidth(), size.width);
  }
}

}  // namespace

// Places and looks of the plain controls.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

using VclControls = vcl_test::FormTest;

// The text is far wider than 60 pixels, so a label that sized itself to its caption would fail
// here. The caption must also come back unchanged, with its outer spaces and Cyrillic letters.
TEST_F(VclControls, LabelKeepsItsSizeWhateverTheCaption) {
  auto* label = new vcl::TLabel(form, form);
  label->SetBounds(256, 388, 60, 13);
  label->SetCaption(" конечники and a much longer text than fits ");
  EXPECT_EQ(label->Caption(), " конечники and a much longer text than fits ");
  EXPECT_EQ(label->Width(), 60);
  EXPECT_EQ(label->Height(), 13);
}

TEST_F(VclControls, ToolBarPlacesItsControlsLeftToRight) {
  auto* bar = new vcl::TToolBar(form, form, 30, 22);
  EXPECT_EQ(bar->Top(), 0);
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  EXPECT_EQ(bar->Height(), 30);
  // Running sum of the widths placed so far: the three buttons are expected at 0, 40 and 65.
  int expected_left = 0;
  for (int width : {40, 25, 60}) {
    auto* button = new vcl::TSpeedButton(form, bar);
    button->SetWidth(width);
    bar->Append(button);
    EXPECT_EQ(button->Left(), expected_left);
    // The button takes its height from the bar's last constructor argument, 22, and not from the
    // bar's own height of 30.
    EXPECT_EQ(button->Height(), 22);
    EXPECT_EQ(button->Width(), width);
    expected_left += width;
  }
}

// A range is the full extent of the content, not the largest position. With a range of 1000 in a
// box 150 high, the position can reach at least 850, so 300 is accepted as it stands.
TEST_F(VclControls, ScrollRangesAreTheSizeScrolledOver) {
  auto* box = new vcl::TScrollBox(form, form);
  box->SetBounds(0, 0, 200, 150);
  auto* image = new vcl::TImage(form, box, 2000, 2000);
  image->SetBounds(0, 0, 2000, 2000);
  EXPECT_EQ(image->widget()->parentWidget(), box->client());
  box->SetVertRange(1000);
  box->SetHorzRange(400);
  EXPECT_EQ(box->VertRange(), 1000);
  EXPECT_EQ(box->HorzRange(), 400);
  form->Show();
  box->SetVertPosition(300);
  EXPECT_EQ(box->VertPosition(), 300);
}

// The position is set while the box is still hidden and has to survive the first layout, instead
// of falling back to 0 or to a limit worked out too early.
TEST_F(VclControls, ScrollPositionSetBeforeTheFirstShowIsShown) {
  form->SetClientSize(594, 613);
  auto* box = new vcl::TScrollBox(form, form);
  box->SetBounds(0, 29, 594, 584);
  box->SetVertRange(2000);
  box->SetHorzRange(2000);
  box->SetVertPosition(523);
  form->Show();
  EXPECT_EQ(box->VertPosition(), 523);
  // Both ranges exceed the box, so both scroll bars show. The width lost to the vertical bar gives
  // the bar thickness, and the horizontal bar must take the same amount from the height.
  EXPECT_EQ(box->ClientHeight(), 584 - (box->Width() - box->ClientWidth()));  // two scroll bars

  // Shown, the box clamps a position to its range at once, and keeps it there.
  const int bottom = 2000 - box->ClientHeight();
  box->SetVertPosition(5000);
  EXPECT_EQ(box->VertPosition(), bottom);
  // Shrinking the range pulls the position back to the new bottom. Growing it again below must
  // leave the position there, since the box does not remember where it stood before.
  box->SetVertRange(1000);
  EXPECT_EQ(box->VertPosition(), 1000 - box->ClientHeight());
  box->SetVertRange(2000);
  EXPECT_EQ(box->VertPosition(), 1000 - box->ClientHeight());
}

// The tool bar stands along the top, the client-aligned box fills the rest, at every size of the
// window, whether the program or the window system sets it, shown or not.
TEST_F(VclControls, AlignedControlsFollowTheSizeOfTheirParent) {
  auto* bar = new vcl::TToolBar(form, form, 29, 23);
  auto* box = new vcl::TScrollBox(form, form);
  box->SetAlign(vcl::TAlign::alClient);
  auto* fixed = new vcl::TButton(form, form);
  fixed->SetBounds(5, 40, 50, 20);
  // The last size is lower than the 29 pixel tool bar, so the box is expected to get height 0, not
  // -9.
  const struct {
    int width;
    int height;
    bool by_window_system;
  } sizes[] = {{640, 480, false}, {200, 100, false}, {800, 700, true}, {120, 20, true}};
  // The same controls go through both passes, so the shown pass starts from the smallest size of
  // the hidden one and has to grow again.
  for (const bool shown : {false, true}) {
    if (shown) form->Show();
    for (const auto& size : sizes) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " shown " << shown);
      // Resizing the widget directly stands for the window system. While the form is hidden, every
      // size goes through SetClientSize instead.
      if (size.by_window_system && shown) {
        form->widget()->resize(size.width, size.height);
      } else {
        form->SetClientSize(size.width, size.height);
      }
      EXPECT_EQ((vcl::TRect{bar->Left(), bar->Top(), bar->Width(), bar->Height()}),
                (vcl::TRect{0, 0, size.width, 29}));
      EXPECT_EQ((vcl::TRect{box->Left(), box->Top(), box->Width(), box->Height()}),
                (vcl::TRect{0, 29, size.width, std::max(0, size.height - 29)}));
      // The button has no alignment, so it keeps its bounds even where the form is too small to
      // show it whole.
      EXPECT_EQ((vcl::TRect{fixed->Left(), fixed->Top(), fixed->Width(), fixed->Height()}),
                (vcl::TRect{5, 40, 50, 20}));
    }
  }
}

TEST_F(VclControls, TrackBarShowsATickAtEveryPosition) {
  auto* bar = new vcl::TTrackBar(form, form);
  bar->SetBounds(4, 84, 249, 33);
  bar->SetRange(1, 12);
  form->Show();
  // The ticks stand below the groove: count the dark marks across the rows there.
  const QImage picture = bar->widget()->grab().toImage();
  // A row may cross no ticks or just part of them, so the row with the most marks decides.
  int most_marks = 0;
  for (int y = picture.height() / 2; y < picture.height(); ++y) {
    int marks = 0;
    bool in_mark = false;
    for (int x = 0; x < picture.width(); ++x) {
      const bool dark = qGray(picture.pixel(x, y)) < 160;
      // A mark is counted where the row turns from light to dark, so a tick several pixels wide
      // counts once.
      marks += dark && !in_mark;
      in_mark = dark;
    }
    most_marks = std::max(most_marks, marks);
  }
  // The range 1 to 12 includes both ends, which makes 12 positions and 12 ticks.
  EXPECT_EQ(most_marks, 12);
}

// The edit gets the focus first, so the test can tell a button that takes it from one that leaves
// it alone. Both handlers must still run, which gives two clicks.
TEST_F(VclControls, OperatorClickGivesAButtonTheFocus) {
  auto* edit = new vcl::TEdit(form, form);
  auto* speed_button = new vcl::TSpeedButton(form, form);
  auto* picture_button = new vcl::TBitBtn(form, form);
  int clicks = 0;
  for (vcl::TButton* button :
       {static_cast<vcl::TButton*>(speed_button), static_cast<vcl::TButton*>(picture_button)}) {
    button->OnClick = [&clicks](vcl::TObject*) { ++clicks; };
  }
  form->Show();
  edit->SetFocus();
  speed_button->Click();  // takes no focus, as on the desktop
  EXPECT_TRUE(edit->Focused());
  picture_button->Click();
  EXPECT_TRUE(picture_button->Focused());
  EXPECT_FALSE(edit->Focused());
  EXPECT_EQ(clicks, 2);
}

TEST_F(VclControls, OnlyTheActivePageIsShown) {
  auto* pages = new vcl::TPageControl(form, form);
  pages->SetBounds(0, 4, 300, 190);
  auto* first = new vcl::TTabSheet(form, pages, "Ручное ");
  auto* second = new vcl::TTabSheet(form, pages, "По программе");
  auto* button = new vcl::TButton(form, second);
  form->Show();
  // The first page stays active although a second one was added after it.
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_TRUE(first->widget()->isVisible());
  // The button was not hidden itself: Qt reports a widget as visible only when its ancestors are
  // too, and its page is not shown.
  EXPECT_FALSE(button->widget()->isVisible());
  pages->SetActivePageIndex(1);
  EXPECT_TRUE(button->widget()->isVisible());
  EXPECT_EQ(first->Caption(), "Ручное ");
}

TEST_F(VclControls, GlyphLeavesTheTransparentColourOut) {
  vcl::TBitmap glyph;
  glyph.SetWidth(8);
  glyph.SetHeight(8);
  glyph.Brush.Color = vcl::clRed;
  // The red square covers pixel (3, 3) but not (0, 0). The checks below read one pixel inside it,
  // which must stay red, and one outside, which must become transparent.
  glyph.FillRect({2, 2, 6, 6});
  auto* button = new vcl::TButton(form, form);
  button->SetCaption("caption");
  button->SetGlyph(glyph, vcl::clWhite);
  EXPECT_EQ(button->Caption(), "caption");
  auto* push_button = static_cast<QPushButton*>(button->widget());
  // The glyph replaces the text on the Qt button, while the control still answers its caption.
  EXPECT_TRUE(push_button->text().isEmpty());
  const QImage icon = push_button->icon().pixmap(8, 8).toImage();
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(icon.pixel(3, 3), qRgb(255, 0, 0));
}

TEST_F(VclControls, FixedBorderFormIsCentredWhenShown) {
  form->SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
  form->SetClientSize(402, 451);
  form->CenterOnScreen();
  form->Show();
  QWidget* window = form->widget();
  // Equal minimum and maximum sizes are what keeps the operator from resizing the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(form->ClientWidth(), 402);
  const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // The distance is the sum of the horizontal and vertical offsets. The small allowance takes up
  // the rounding of centres to whole pixels.
  EXPECT_LE((window->frameGeometry().center() - screen_centre).manhattanLength(), 2);
}

TEST_F(VclControls, FormOfTheApplicationIsCentredOnTheMainForm) {
  // Placing the main form near the screen's corner keeps its centre apart from the screen's, so
  // the two cases below can be told apart.
  form->SetBounds(10, 20, 300, 200);
  vcl::TForm* pause = nullptr;
  app.CreateForm(pause);  // owned by the application, as the program's pause dialog
  pause->SetClientSize(100, 50);
  pause->CenterOnOwner();
  const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();

  pause->Show();  // the main form is hidden: the screen's centre
  EXPECT_LE((pause->widget()->frameGeometry().center() - screen_centre).manhattanLength(), 2);
  // The dialog is hidden so that the next Show has to work out its place again, this time with the
  // main form visible.
  pause->Hide();

  form->Show();
  pause->Show();
  const QPoint offset =
      pause->widget()->frameGeometry().center() - form->widget()->frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2);
}

// Here the owner is a form passed to the constructor, not the application, so the dialog is
// centred on that owner directly. The form also destroys the dialog, so the test does not delete
// it.
TEST_F(VclControls, OwnedFormIsCentredOnItsOwner) {
  form->SetBounds(10, 20, 300, 200);
  form->Show();
  auto* pause = new vcl::TForm(form);
  pause->SetClientSize(100, 50);
  pause->CenterOnOwner();
  pause->Show();
  const QPoint offset =
      pause->widget()->frameGeometry().center() - form->widget()->frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2);
}

}  // namespace

// The status bar: owner drawing with panel rectangles, repaints on a change of text.
#include "vcl/comctrls.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

#include "vcl/qt_glue.h"
#include "vcl/waiting_work.h"
#include "vcl_fixture.h"

namespace {

using vcl::TStatusPanelStyle;

class VclStatusBar : public vcl_test::FormTest {
 protected:
  VclStatusBar() {
    form->SetClientSize(402, 451);
    bar = new vcl::TStatusBar(form, form);
    bar->SetBounds(0, 430, 402, 21);
    for (int width : {80, 80, 30}) bar->AddPanel(width, TStatusPanelStyle::psOwnerDraw);
    bar->AddPanel(30, TStatusPanelStyle::psText, "t");
    bar->OnDrawPanel = [this](vcl::TStatusBar* sender, vcl::TStatusPanel* panel,
                              const vcl::TRect& rect) {
      EXPECT_EQ(sender, bar);
      drawn.push_back(panel->Index);
      rects.push_back(rect);
      vcl::TCanvas* canvas = sender->Canvas();
      canvas->Brush.Color = vcl::clRed;
      canvas->FillRect(rect);
    };
  }

  vcl::TStatusBar* bar = nullptr;
  std::vector<int> drawn;
  std::vector<vcl::TRect> rects;
};

TEST_F(VclStatusBar, OwnerDrawGetsEachPanelsRectangle) {
  vcl::TBitmap picture;
  bar->PaintTo(picture);
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(rects.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rects[i], bar->PanelRect(i));
  // Left to right, apart, each inside its width.
  EXPECT_LT(rects[0].Right, rects[1].Left);
  EXPECT_LT(rects[1].Right, rects[2].Left);
  EXPECT_LE(rects[1].Left, 80 + 2);
  EXPECT_GT(rects[1].Right, 160 - 6);
  EXPECT_EQ(bar->PanelRect(3).Right > 380, true);  // the last panel reaches the right edge

  EXPECT_EQ(picture.Width(), 402);
  EXPECT_EQ(picture.Pixel(rects[1].Left, rects[1].Top), vcl::clRed);
  EXPECT_EQ(picture.Pixel(rects[1].Right - 1, rects[1].Bottom - 1), vcl::clRed);
  EXPECT_NE(picture.Pixel(rects[1].Right, rects[1].Top), vcl::clRed);
  EXPECT_NE(picture.Pixel(rects[3 - 1].Right + 1, rects[2].Top), vcl::clRed);
}

TEST_F(VclStatusBar, PanelRepaintsOnlyWhenItsTextChanges) {
  form->Show();
  vcl_test::deliver_events();
  drawn.clear();
  bar->SetPanelText(1, "Y=1");
  vcl_test::deliver_events();
  EXPECT_EQ(drawn, (std::vector<int>{1}));
  drawn.clear();
  bar->SetPanelText(1, "Y=1");
  vcl_test::deliver_events();
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(bar->Panel(1).Text, "Y=1");
}

// While stepping, a panel's repaint is two pieces of work, each placed after a step of its own:
// the owner drawing into the bar's picture, then the copy of its pixels into the window.
TEST_F(VclStatusBar, RepaintPlacedWhileSteppingDrawsThenCopiesApart) {
  bar->OnDrawPanel = [this](vcl::TStatusBar* sender, vcl::TStatusPanel* panel,
                            const vcl::TRect& rect) {
    drawn.push_back(panel->Index);
    sender->Canvas()->Brush.Color = panel->Text == "go" ? vcl::clGreen : vcl::clRed;
    sender->Canvas()->FillRect(rect);
  };
  form->Show();
  vcl_test::deliver_events();
  drawn.clear();
  std::vector<vcl::WorkKind> runs;
  vcl::SetWorkListener([this, &runs](const vcl::WorkRun& run) {
    if (run.owner == bar->widget()) runs.push_back(run.kind);
  });
  QWidget* window = bar->widget()->window();
  const vcl::TRect rect = bar->PanelRect(1);
  const QPoint at = bar->widget()->mapTo(window, QPoint(rect.Left + 1, rect.Top + 1));
  const auto& screen = *static_cast<const QImage*>(window->backingStore()->paintDevice());
  const QColor before(screen.pixel(at));

  app.SetNextDeadline(0);  // a step was written, and the next one is due: no slack
  bar->SetPanelText(1, "go");
  app.ProcessMessagesBeforeDeadline();
  EXPECT_EQ(drawn, (std::vector<int>{1}));
  EXPECT_EQ(QColor(screen.pixel(at)), before);

  app.SetNextDeadline(0);  // the next step
  app.ProcessMessagesBeforeDeadline();
  EXPECT_EQ(QColor(screen.pixel(at)), vcl::to_qcolor(vcl::clGreen));
  EXPECT_EQ(drawn, (std::vector<int>{1}));
  EXPECT_EQ(runs, (std::vector<vcl::WorkKind>{vcl::WorkKind::Drawing, vcl::WorkKind::Repaint}));
  vcl::SetWorkListener({});
  app.ProcessMessages();  // stepping ends
}

TEST_F(VclStatusBar, CanvasStartsWithTheBarsFont) {
  vcl::TFont font;
  font.Name = "Tahoma";
  font.Size = 11;
  bar->SetFont(font);
  std::vector<int> sizes;
  bar->OnDrawPanel = [&sizes](vcl::TStatusBar* sender, vcl::TStatusPanel*, const vcl::TRect&) {
    sizes.push_back(sender->Canvas()->Font.Size);
    sender->Canvas()->Font.Size = 10;  // what one panel sets does not carry to the next
  };
  vcl::TBitmap picture;
  bar->PaintTo(picture);
  EXPECT_EQ(sizes, (std::vector<int>{11, 11, 11}));
}

TEST_F(VclStatusBar, ExceptionWhilePaintingIsReported) {
  bar->OnDrawPanel = [](vcl::TStatusBar*, vcl::TStatusPanel* panel, const vcl::TRect&) {
    if (panel->Index == 1) throw vcl::Exception("draw failed");
  };
  vcl::TBitmap picture;
  bar->PaintTo(picture);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "draw failed");
}

}  // namespace

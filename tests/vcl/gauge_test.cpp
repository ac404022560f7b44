// The gauge paints itself, and only when what it shows changes; while a motor steps, straight
// into its window.
#include "vcl/gauges.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include "vcl/graphics.h"
#include "vcl_fixture.h"

namespace {

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

class VclGauge : public vcl_test::FormTest {
 protected:
  VclGauge() {
    gauge = new vcl::TGauge(form, form);
    gauge->SetBounds(10, 10, 102, 20);
    gauge->SetForeColor(vcl::clBlue);
    form->Show();
    vcl_test::deliver_events();
    gauge->widget()->installEventFilter(&counter);
  }
  vcl::TGauge* gauge = nullptr;
  PaintCounter counter;
};

TEST_F(VclGauge, RepaintsOnAChangeOfProgressOnly) {
  gauge->SetProgress(50);
  vcl_test::deliver_events();
  EXPECT_EQ(counter.paints, 1);
  gauge->SetProgress(50);
  gauge->SetProgress(120);  // clamped to 100
  gauge->SetProgress(100);
  vcl_test::deliver_events();
  EXPECT_EQ(counter.paints, 2);
  EXPECT_EQ(gauge->Progress(), 100);
}

TEST_F(VclGauge, FillIsProportionalToTheProgress) {
  gauge->SetShowText(false);
  gauge->SetProgress(25);
  const QImage picture = gauge->widget()->grab().toImage();
  // Inside the frame: 100 pixels, the first quarter in the fore colour.
  EXPECT_EQ(QColor(picture.pixel(1, 10)), QColor(Qt::blue));
  EXPECT_EQ(QColor(picture.pixel(25, 10)), QColor(Qt::blue));
  EXPECT_EQ(QColor(picture.pixel(26, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(picture.pixel(0, 10)), QColor(Qt::black));
}

// The pictures of the progress values are drawn again for a new font.
TEST_F(VclGauge, NewFontDrawsTheTextAnew) {
  gauge->SetProgress(50);
  const QImage before = gauge->widget()->grab().toImage();
  vcl::TFont font;
  font.Size = 14;
  gauge->SetFont(font);
  EXPECT_NE(gauge->widget()->grab().toImage(), before);
}

// A repaint that a step delay places copies the gauge's pixels into the window's backing store,
// at the gauge's place in the window, without a paint event.
TEST_F(VclGauge, RepaintPlacedWhileSteppingGoesStraightIntoTheWindow) {
  gauge->SetShowText(false);
  vcl_test::deliver_events();
  counter.paints = 0;
  QWidget* window = gauge->widget()->window();
  const QPoint at = gauge->widget()->mapTo(window, QPoint(0, 0));

  app.SetNextDeadline(1'000'000'000);  // a step was written; a second until the next one
  gauge->SetProgress(25);
  app.ProcessMessagesBeforeDeadline();  // the first placing after a step runs the oldest work

  const auto& screen = *static_cast<const QImage*>(window->backingStore()->paintDevice());
  EXPECT_EQ(QColor(screen.pixel(at + QPoint(25, 10))), QColor(Qt::blue));
  EXPECT_EQ(QColor(screen.pixel(at + QPoint(26, 10))), QColor(Qt::white));
  EXPECT_EQ(QColor(screen.pixel(at + QPoint(0, 10))), QColor(Qt::black));
  EXPECT_EQ(QColor(screen.pixel(at + QPoint(-1, 10))), QColor(window->palette().window().color()));
  EXPECT_EQ(counter.paints, 0);
  app.ProcessMessages();  // stepping ends
}

// The copy follows the layout as it is now: after the gauge has moved, its pixels go to its
// new place, and where a control placed above it covers it, they do not go at all.
TEST_F(VclGauge, RepaintPlacedWhileSteppingFollowsMovesAndCovers) {
  gauge->SetShowText(false);
  QWidget* window = gauge->widget()->window();
  const auto& screen = *static_cast<const QImage*>(window->backingStore()->paintDevice());
  const auto step_to = [this](int progress) {
    app.SetNextDeadline(0);  // a step was written: the oldest waiting work runs
    gauge->SetProgress(progress);
    app.ProcessMessagesBeforeDeadline();
  };
  step_to(10);  // found in the first layout

  gauge->SetBounds(10, 60, 102, 20);
  vcl_test::deliver_events();
  step_to(50);
  EXPECT_EQ(QColor(screen.pixel(gauge->widget()->mapTo(window, QPoint(40, 10)))), QColor(Qt::blue));

  auto* cover = new vcl::TGauge(form, form);  // opaque, made after the gauge: above it
  cover->SetBounds(30, 60, 20, 20);
  vcl_test::deliver_events();
  const QPoint covered = gauge->widget()->mapTo(window, QPoint(30, 10));
  const QColor before(screen.pixel(covered));
  step_to(90);
  EXPECT_EQ(QColor(screen.pixel(covered)), before);
  EXPECT_EQ(QColor(screen.pixel(gauge->widget()->mapTo(window, QPoint(80, 10)))), QColor(Qt::blue));
  app.ProcessMessages();  // stepping ends
}

}  // namespace

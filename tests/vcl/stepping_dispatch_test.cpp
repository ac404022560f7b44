// Dispatches while a motor steps: the calls posted before each one, and the system's input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include "vcl/forms.h"
#include "vcl_fixture.h"

namespace {

using VclSteppingDispatch = vcl_test::FormTest;

// However close the dispatches of a step loop come, each one delivers the calls posted before
// it, and the system's own input (here a timer that is due) still arrives.
TEST_F(VclSteppingDispatch, EveryDispatchDeliversPostedCallsAndInputStillArrives) {
  bool timer_fired = false;
  QTimer::singleShot(0, [&timer_fired] { timer_fired = true; });
  int dispatches = 0;
  int delivered = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.nsecsElapsed() < 2'000'000) {
    app.SetNextDeadline(50'000);  // a step written, the next one due in 50 us
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&delivered] { ++delivered; }, Qt::QueuedConnection);
    app.ProcessMessagesBeforeDeadline();
    ++dispatches;
    ASSERT_EQ(delivered, dispatches);
  }
  EXPECT_TRUE(timer_fired);
  app.ProcessMessages();  // stepping ends
}

}  // namespace

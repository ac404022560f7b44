// Waiting for messages: HandleMessage sleeps until the next message and wakes for posted calls,
// timers and calls posted from other threads; OnIdle runs when a loop is about to wait.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "vcl_fixture.h"

namespace {

using VclMessageWait = vcl_test::FormTest;

TEST_F(VclMessageWait, HandleMessageWakesForACallPostedFromAnotherThread) {
  bool delivered = false;
  int idle = 0;
  app.OnIdle = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &app);
    ++idle;
  };
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
  });
  while (!delivered) app.HandleMessage();
  poster.join();
  EXPECT_GE(idle, 1);  // it waited
}

TEST_F(VclMessageWait, HandleMessageWakesForATimer) {
  QTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  while (ticks < 2) app.HandleMessage();
  timer.stop();
  EXPECT_EQ(ticks, 2);
}

TEST_F(VclMessageWait, OnIdleRunsAsTheLoopWaitsAndNeverInProcessMessages) {
  int idle = 0;
  app.OnIdle = [&](vcl::TObject*) { ++idle; };
  for (int i = 0; i < 10; ++i) app.ProcessMessages();
  EXPECT_EQ(idle, 0);

  // A pending call is dispatched at once.
  bool posted = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
  app.HandleMessage();
  EXPECT_TRUE(posted);

  // Nothing pending but a timer: the loop waits for it, idle first.
  idle = 0;
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  while (!fired) app.HandleMessage();
  EXPECT_GE(idle, 1);
}

TEST_F(VclMessageWait, ExceptionOfOnIdleIsReported) {
  app.OnIdle = [&](vcl::TObject*) {
    app.OnIdle = nullptr;
    throw vcl::Exception("from idle");
  };
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  while (!fired) app.HandleMessage();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "from idle");
}

}  // namespace

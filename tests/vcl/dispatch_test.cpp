// Handlers' exceptions end in the application's error report, never in Qt.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>

#include <functional>

#include <stdexcept>

#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
#include "vcl_fixture.h"

namespace {

using vcl_test::FormTest;

using VclDispatch = FormTest;

TEST_F(VclDispatch, ExceptionIsShownWithTheApplicationTitle) {
  vcl::dispatch([] { vcl::StrToFloat("abc"); });
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "'abc' is not a valid floating point value");
  EXPECT_EQ(dialogs.shown[0].caption, "Test title");
  // The mask checks just the icon bits, so the box may carry other flags as well.
  EXPECT_EQ(dialogs.shown[0].flags & vcl::MB_ICONERROR, vcl::MB_ICONERROR);
}

TEST_F(VclDispatch, AnyExceptionIsCaught) {
  vcl::dispatch([] { throw std::logic_error("logic"); });
  // An int has no message to show, so the report falls back to a fixed text.
  vcl::dispatch([] { throw 42; });
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "logic");
  EXPECT_EQ(dialogs.shown[1].text, "Unknown exception");
}

TEST_F(VclDispatch, OperatorEventsGoThroughDispatch) {
  auto* button = new vcl::TButton(form, form);
  button->OnClick = [](vcl::TObject*) { throw vcl::Exception("from a click"); };
  button->Click();
  // The control's Click and the signal of its Qt button are separate ways in. Both must end in the
  // error report, hence two "from a click" entries.
  static_cast<QPushButton*>(button->widget())->click();  // Qt's own signal

  vcl::TTimer timer(form);
  // Fire runs the handler even with ticking off, so the count of three does not depend on the
  // clock. The switch is static and is turned on again for later timers.
  vcl::TTimer::SetTicking(false);
  timer.OnTimer = [](vcl::TObject*) { throw vcl::Exception("from a tick"); };
  timer.Fire();
  vcl::TTimer::SetTicking(true);

  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].text, "from a click");
  EXPECT_EQ(dialogs.shown[1].text, "from a click");
  EXPECT_EQ(dialogs.shown[2].text, "from a tick");
}

TEST_F(VclDispatch, ChangeFromCodeLeavesTheExceptionToTheCaller) {
  auto* box = new vcl::TCheckBox(form, form);
  box->OnClick = [](vcl::TObject*) { throw vcl::Exception("from code"); };
  // SetChecked runs OnClick directly, without dispatch in between, so the exception reaches the
  // calling code and no box is shown.
  EXPECT_THROW(box->SetChecked(true), vcl::Exception);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(VclDispatch, DisabledTimerDoesNotTick) {
  vcl::TTimer timer(form);
  int ticks = 0;
  timer.OnTimer = [&ticks](vcl::TObject*) { ++ticks; };
  timer.Fire();
  timer.SetEnabled(false);
  // Fire respects the enabled state: the count stays at 1 from the first call.
  timer.Fire();
  EXPECT_EQ(ticks, 1);
}

// Pumps messages until `done` or about `milliseconds` have passed.
void pump(int milliseconds, const std::function<bool()>& done) {
  // The condition is tested before each round, so one that already holds pumps nothing. The time
  // limit is checked between rounds, so a slow handler can overrun it.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) vcl::Application->ProcessMessages();
}

TEST_F(VclDispatch, TimersTickOnlyOnceTheMessageLoopRuns) {
  // A modal dialog during a form's creation dispatches messages before the loop runs.
  vcl::TTimer timer(form);
  timer.SetInterval(1);
  int ticks = 0;
  timer.OnTimer = [&ticks](vcl::TObject*) { ++ticks; };
  // With an interval of 1 ms, 30 ms would give a running timer ample time to tick.
  pump(30, [] { return false; });
  EXPECT_EQ(ticks, 0);
  vcl::TTimer::MessageLoopStarted();
  // The 5000 ms are just an upper limit for a slow machine: pumping ends at the first tick.
  pump(5000, [&ticks] { return ticks > 0; });
  EXPECT_GT(ticks, 0);
}

TEST_F(VclDispatch, DialogsGoThroughTheResponder) {
  vcl::ShowMessage("hello");
  dialogs.answer = vcl::IDNO;
  EXPECT_EQ(vcl::MessageBox("go on?", "Question", vcl::MB_YESNO), vcl::IDNO);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].caption, "Test title");
  EXPECT_EQ(dialogs.shown[1].flags, vcl::MB_YESNO);

  vcl::TOpenDialog open(form);
  // The responder has no file to give yet, which counts as a cancelled dialog.
  EXPECT_FALSE(open.Execute());
  dialogs.file = "/tmp/job.dxf";
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/tmp/job.dxf");
}

}  // namespace

// The STOP buttons and the pause question, idle and nested inside a running move.
#include <gtest/gtest.h>

#include <QTimer>

#include <string>

#include "stepping_fixture.h"
#include "views/stopyn.h"

namespace stepping_test {
namespace {

using driver::Axis;
using Bytes = std::vector<std::uint8_t>;

// Tests compare this triple with the whole of data_writes(), so one extra byte on the data
// register fails them just as a missing one does.
const Bytes kMotorsOff = {0x00, 0x70, 0x00};
constexpr int kManualPage = 0;
constexpr int kJobPage = 1;
constexpr int kSettingsPage = 2;

// Answers the pause question once the program waits for it.
void answer_when_asked(vcl::TButton* button) {
  // Call this before the code that asks: the STOP click and go_stop return only after an answer,
  // so one posted after them would come too late.
  harness::Program::post([button] { button->Click(); });
}

// --- STOP on the manual page --------------------------------------------------------------------

struct StopCase {
  const char* name;
  bool beside_pages;  // b_stop2, else B_stop
  bool motors_off_option;
  // Everything the click may write: one motors-off triple with the option checked, nothing without
  // it.
  Bytes writes;
};

class StopButton : public MachineTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopButton, SetsTheFlagAtOnce) {
  const StopCase& c = GetParam();
  form().PageControl1->SetActivePageIndex(kManualPage);
  form().off_dv_ru->SetChecked(c.motors_off_option);
  // A question, if one came, is answered so that the test goes on to fail.
  bool asked = false;
  // Tells the posted check whether Click() is still on the stack. The check holds references to
  // these locals, so it has to run before the test ends; ProcessMessages below takes it if the
  // click did not.
  bool in_click = true;
  harness::Program::post([&] {
    // Being dispatched inside the click is not enough to count as a question, since the dialog
    // must also be up.
    if (!in_click || !F_stop->Visible()) return;
    asked = true;
    F_stop->Button1->Click();
  });
  (c.beside_pages ? form().b_stop2 : form().B_stop)->Click();
  in_click = false;
  vcl::Application->ProcessMessages();  // the answer, when no dispatch took it
  EXPECT_FALSE(asked);
  EXPECT_EQ(state().flags.stop_flag, 1);
  EXPECT_EQ(data_writes(), c.writes);
  EXPECT_FALSE(F_stop->Visible());
  // A waiting question keeps Timer4 off, so finding it on confirms that no wait is left open.
  EXPECT_TRUE(form().Timer4->Enabled());
  EXPECT_TRUE(form().CheckBox19->Checked());
}

INSTANTIATE_TEST_SUITE_P(Cases, StopButton,
                         testing::Values(StopCase{"OnPageWithMotorsOff", false, true, kMotorsOff},
                                         StopCase{"OnPageKeepingMotors", false, false, {}},
                                         StopCase{"BesidePagesWithMotorsOff", true, true,
                                                  kMotorsOff},
                                         StopCase{"BesidePagesKeepingMotors", true, false, {}}),
                         CaseName());

// --- the pause question -------------------------------------------------------------------------

struct QuestionCase {
  const char* name;
  int page;
  bool yes;
};

class PauseQuestion : public MachineTest, public testing::WithParamInterface<QuestionCase> {};

// The click on b_stop2 blocks until the posted lambda answers. The expectations inside the lambda
// therefore see the state during the wait, and those after the click see what the answer did.
TEST_P(PauseQuestion, WaitsForTheAnswerThenActsOnIt) {
  const QuestionCase& c = GetParam();
  form().PageControl1->SetActivePageIndex(c.page);
  bool asked = false;
  harness::Program::post([&] {
    asked = true;
    EXPECT_TRUE(F_stop->Visible());
    EXPECT_EQ(F_stop->Label1->Caption(), "Продолжить ?");
    // The 12-character caption gets the narrow form; LongQuestionGetsAWideDialog covers the 320
    // one.
    EXPECT_EQ(F_stop->Width(), 160);
    EXPECT_FALSE(form().Timer4->Enabled());
    EXPECT_TRUE(data_writes().empty());  // motors off only after the answer
    (c.yes ? F_stop->Button1 : F_stop->Button2)->Click();
  });

  form().b_stop2->Click();

  // Without this check, a click that never asked would skip the expectations in the lambda
  // unnoticed.
  EXPECT_TRUE(asked);
  // Yes clears the flag to 0 and the work may go on; No leaves it at 1. CheckBox19 mirrors the
  // flag here.
  EXPECT_EQ(state().flags.stop_flag, c.yes ? 0 : 1);
  EXPECT_EQ(form().CheckBox19->Checked(), !c.yes);
  EXPECT_EQ(data_writes(), kMotorsOff);  // off_drv is checked by design, whatever the answer
  EXPECT_EQ(F_stop->L_stop->Caption(), "");
  EXPECT_FALSE(F_stop->Visible());
  EXPECT_TRUE(form().Timer4->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseQuestion,
                         testing::Values(QuestionCase{"JobPageYes", kJobPage, true},
                                         QuestionCase{"JobPageNo", kJobPage, false},
                                         QuestionCase{"SettingsPageYes", kSettingsPage, true},
                                         QuestionCase{"SettingsPageNo", kSettingsPage, false}),
                         CaseName());

TEST_F(MachineTest, MotorsStayOnAfterTheAnswerWithoutTheJobOption) {
  form().PageControl1->SetActivePageIndex(kJobPage);
  // On the job page off_drv decides about the motors, as off_dv_ru does for STOP on the manual
  // page.
  form().off_drv->SetChecked(false);
  answer_when_asked(F_stop->Button2);
  form().b_stop2->Click();
  EXPECT_EQ(state().flags.stop_flag, 1);
  EXPECT_TRUE(data_writes().empty());
}

TEST_F(MachineTest, LongQuestionGetsAWideDialog) {
  int width = 0;
  harness::Program::post([&] {
    // The width has to be read before the answer, while the question is still on the screen.
    width = F_stop->Width();
    F_stop->Button1->Click();
  });
  // This caption has 29 characters against the 12 of the usual question, which gets 160.
  form().go_stop("Выход за пределы, продолжить?");
  EXPECT_EQ(width, 320);
}

TEST_F(MachineTest, DialogStandsAtTheCentreOfTheMainWindow) {
  form().Show();
  // With these bounds the expected centre is 10 + 402 / 2 = 211 across and 20 + 451 / 2 = 245
  // down. The tolerance of 2 below absorbs the halves lost in integer division.
  form().SetBounds(10, 20, 402, 451);  // away from the screen's centre
  form().PageControl1->SetActivePageIndex(kJobPage);
  int dialog_x = 0;
  int dialog_y = 0;
  harness::Program::post([&] {
    dialog_x = F_stop->Left() + F_stop->Width() / 2;
    dialog_y = F_stop->Top() + F_stop->Height() / 2;
    F_stop->Button1->Click();
  });
  form().b_stop2->Click();
  EXPECT_NEAR(dialog_x, form().Left() + form().Width() / 2, 2);
  EXPECT_NEAR(dialog_y, form().Top() + form().Height() / 2, 2);
}

TEST_F(MachineTest, ClosingTheDialogIsNoAnswer) {
  bool shown_again = false;
  harness::Program::post([&] {
    F_stop->Close();
    // The second lambda is posted, not run inline, so that the waiting loop gets a turn to react
    // to Close() before visibility is read. The No click then ends the wait.
    harness::Program::post([&] {
      shown_again = F_stop->Visible();
      F_stop->Button2->Click();
    });
  });
  form().go_stop("Продолжить ?");
  EXPECT_TRUE(shown_again);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

// The outer question opens first, and the lambda it dispatches clicks STOP again. The inner
// question takes the posted Yes and returns with the flag at 0, then a No is posted for the outer
// one, which ends with the flag at 1.
TEST_F(MachineTest, NestedQuestionsTakeOneAnswerEach) {
  form().PageControl1->SetActivePageIndex(kJobPage);
  bool timer_on_between = false;
  harness::Program::post([&] {
    answer_when_asked(F_stop->Button1);  // taken by the inner question
    form().b_stop2->Click();
    // The inner question switches Timer4 back on when it ends, even though the outer one is still
    // waiting.
    timer_on_between = form().Timer4->Enabled();
    EXPECT_EQ(state().flags.stop_flag, 0);
    answer_when_asked(F_stop->Button2);  // the outer one still waits
  });
  form().b_stop2->Click();
  EXPECT_TRUE(timer_on_between);
  EXPECT_EQ(state().flags.stop_flag, 1);
  // A single question answered No leaves CheckBox19 checked; after this nested pair it is
  // unchecked while the flag is 1, so the two need not agree.
  EXPECT_FALSE(form().CheckBox19->Checked());
  // Each question writes its own motors-off triple, hence 2 * 3 = 6 bytes.
  EXPECT_EQ(data_writes(), (Bytes{0x00, 0x70, 0x00, 0x00, 0x70, 0x00}));
}

// --- waiting for the answer ---------------------------------------------------------------------

// The question sleeps in the message loop until a message comes (here a timer's tick): the loop
// turns to wait, which is when the application's idle work runs.
TEST_F(MachineTest, QuestionSleepsUntilTheAnswerArrives) {
  int idle = 0;
  vcl::Application->OnIdle = [&](vcl::TObject*) { ++idle; };
  // A posted answer could be taken without the loop ever waiting. A timer due after 1 ms gives the
  // loop time to run out of messages and go idle.
  QTimer::singleShot(1, [] { F_stop->Button1->Click(); });
  form().go_stop("Продолжить ?");
  EXPECT_GE(idle, 1);
  EXPECT_FALSE(form().CheckBox19->Checked());
  EXPECT_FALSE(F_stop->Visible());
}

class TracedMachine : public MachineTest {
 protected:
  TracedMachine() : MachineTest(traced()) {}

  std::string trace() const { return harness::read_file(program.folder() + "trace.csv"); }

 private:
  // Static because its result is an argument to the base constructor, which runs before any part
  // of this object exists.
  static harness::ProgramOptions traced() {
    harness::ProgramOptions options;
    options.lptdrv_ini = "[sim]\ntrace=trace.csv\n";
    return options;
  }
};

TEST_F(TracedMachine, TraceHoldsEveryStepWhileTheQuestionWaits) {
  form().lpt_out(kAxisX, 10, kFast);
  // A copy, so that it stays valid whatever is added to the event list during the question.
  const driver::SimEvent last = sim().events().back();
  std::string during;
  QTimer::singleShot(1, [&] {
    // The file is read during the wait. Read after go_stop, it could hold lines that were written
    // out only once the question had ended.
    during = trace();
    F_stop->Button1->Click();
  });
  form().go_stop("Продолжить ?");
  // The line is time, axis, 1, the three positions and 0: positions {10, 0, 0} would give
  // "<t_ns>,X,1,10,0,0,0".
  const std::string last_line =
      std::to_string(last.t_ns) + ",X,1," + std::to_string(last.position[0]) + "," +
      std::to_string(last.position[1]) + "," + std::to_string(last.position[2]) + ",0\n";
  EXPECT_TRUE(during.ends_with(last_line)) << during;
}

// --- pausing a running move ---------------------------------------------------------------------

class PausedMove : public MachineTest {
 protected:
  // The page matters: on the manual page both STOP buttons set the flag without asking.
  PausedMove() { form().PageControl1->SetActivePageIndex(kJobPage); }

  // STOP beside the pages during the sixth of 20 X steps, answered with `answer`.
  void pause_move_with(vcl::TButton* answer) {
    // A step takes three data writes, so 15 writes are five finished steps and the hook stops the
    // move inside the sixth. The answer is posted first because the click blocks.
    program.after_writes(15, [this, answer] {
      answer_when_asked(answer);
      form().b_stop2->Click();
    });
    form().lpt_out(kAxisX, 20, kFast);
  }
};

TEST_F(PausedMove, NoEndsItAfterTheStepInProgress) {
  pause_move_with(F_stop->Button2);
  const Bytes writes = data_writes();
  // Five steps give 15 bytes, motors-off 3, and the sixth step still writes its own 3 after the
  // answer: 21 in all.
  ASSERT_EQ(writes.size(), 15u + 3u + 3u);
  EXPECT_EQ(Bytes(writes.begin() + 15, writes.begin() + 18), kMotorsOff);
  EXPECT_EQ(moved(Axis::X), 6);
  // The program's coordinate has to count the sixth step too, or it would drift from the simulated
  // machine.
  EXPECT_EQ(state().axes.cur_x, 6 * kMmPerStep);
  EXPECT_EQ(state().flags.stop_flag, 1);
}

TEST_F(PausedMove, YesGoesOnWhereItWas) {
  pause_move_with(F_stop->Button1);
  const Bytes writes = data_writes();
  // All 20 steps give 60 bytes, and the pause adds its motors-off triple at offset 15 without
  // replacing any of them.
  ASSERT_EQ(writes.size(), 60u + 3u);
  EXPECT_EQ(Bytes(writes.begin() + 15, writes.begin() + 18), kMotorsOff);
  EXPECT_EQ(moved(Axis::X), 20);
  EXPECT_EQ(sim().lost_steps(Axis::X), 0);
  EXPECT_EQ(state().axes.cur_x, 20 * kMmPerStep);
  EXPECT_EQ(state().flags.stop_flag, 0);
  EXPECT_FALSE(form().CheckBox19->Checked());
}

TEST_F(MachineTest, StopWhileIdleBlocksTheNextMoveUntilCleared) {
  form().B_stop->Click();
  form().move_to_xy(1, 1, kFast);
  // Empty on two counts: STOP writes nothing in the form's initial state, and the move writes no
  // step while the flag is set. The move does not clear the flag itself.
  EXPECT_TRUE(data_writes().empty());
  EXPECT_EQ(state().flags.stop_flag, 1);
}

}  // namespace
}  // namespace stepping_test

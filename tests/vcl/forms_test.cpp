// Forms and the application: key preview, focus, closing, the message loop, destruction.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

using vcl_test::FormTest;
using VclForm = FormTest;

// Fixture for a shown form with key preview on, holding an edit and a button. Its OnKeyPress
// handler appends each key to previewed and, at the same moment, stores the edit's text in
// edit_text_then, so a test can tell who saw the key first.
class VclKeyPreview : public FormTest {
 protected:
  VclKeyPreview() {
    edit = new vcl::TEdit(form, form);
    edit->SetBounds(10, 10, 100, 21);
    button = new vcl::TButton(form, form);
    button->SetBounds(10, 40, 100, 25);
    form->SetKeyPreview(true);
    // What the edit holds when the preview sees a key tells the order.
    form->OnKeyPress = [this](vcl::TObject* sender, char& key) {
      EXPECT_EQ(sender, form);
      previewed += key;
      edit_text_then.push_back(edit->Text());
    };
    form->Show();
  }

  vcl::TEdit* edit = nullptr;
  vcl::TButton* button = nullptr;
  std::string previewed;
  std::vector<std::string> edit_text_then;
};

TEST_F(VclKeyPreview, SeesTheKeyBeforeTheEditAndTheEditStillGetsIt) {
  edit->Type("12");
  EXPECT_EQ(previewed, "12");
  // At '1' the edit is still empty and at '2' it holds "1". Had the edit taken each key before the
  // preview, the list would read "1", "12".
  EXPECT_EQ(edit_text_then, (std::vector<std::string>{"", "1"}));
  EXPECT_EQ(edit->Text(), "12");

  form->KeyPress('3');  // the focus is still in the edit
  EXPECT_EQ(previewed, "123");
  EXPECT_EQ(edit->Text(), "123");
}

TEST_F(VclKeyPreview, SeesEachKeyOnceWhereverTheFocusIs) {
  button->SetFocus();
  form->KeyPress('5');  // the button passes it on to the form
  // Exactly one "5": a preview run once for the button and again for the form would leave "55".
  EXPECT_EQ(previewed, "5");
  EXPECT_EQ(edit->Text(), "");

  edit->SetEnabled(false);
  button->SetEnabled(false);  // nothing left to focus: the form itself receives the key
  form->KeyPress('6');
  EXPECT_EQ(previewed, "56");
}

// Show is not called here, so this covers keys that arrive without a visible window or a real
// focus.
TEST_F(VclForm, KeysReachAFormThatWasNeverShown) {
  auto* edit = new vcl::TEdit(form, form);
  std::string previewed;
  form->SetKeyPreview(true);
  form->OnKeyPress = [&previewed](vcl::TObject*, char& key) { previewed += key; };
  edit->Type("45");
  EXPECT_EQ(previewed, "45");
  EXPECT_EQ(edit->Text(), "45");
}

TEST_F(VclKeyPreview, OffMeansNoPreview) {
  form->SetKeyPreview(false);
  edit->Type("7");
  EXPECT_EQ(previewed, "");
  EXPECT_EQ(edit->Text(), "7");
}

TEST_F(VclKeyPreview, ExceptionInThePreviewIsReportedAndTheEditStillGetsTheKey) {
  // This replaces the fixture's recording handler. The exception must not escape Type: its text
  // lands in dialogs.shown and the key goes on to the edit.
  form->OnKeyPress = [](vcl::TObject*, char&) { throw vcl::Exception("jog failed"); };
  edit->Type("8");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "jog failed");
  EXPECT_EQ(edit->Text(), "8");
}

TEST_F(VclForm, FocusMovesBetweenControlsOfAShownForm) {
  auto* first = new vcl::TEdit(form, form);
  auto* second = new vcl::TEdit(form, form);
  vcl::TForm* other = nullptr;
  app.CreateForm(other);
  other->Show();
  form->Show();
  first->SetFocus();
  EXPECT_TRUE(first->Focused());
  second->SetFocus();
  EXPECT_TRUE(second->Focused());
  EXPECT_FALSE(first->Focused());
}

// Fixture with two shown forms that share one OnClose handler body. A test sets next_action before
// it closes a form; the handler counts the call and hands that action back in place of the caHide
// it was given.
class VclClosing : public FormTest {
 protected:
  VclClosing() {
    // Created after the fixture's own form, which therefore stays the main form.
    app.CreateForm(second);
    for (vcl::TForm* f : {form, second}) {
      // f is captured by value because the loop variable is gone by the time a form closes.
      f->OnClose = [this, f](vcl::TObject* sender, vcl::TCloseAction& action) {
        EXPECT_EQ(sender, f);
        EXPECT_EQ(action, vcl::TCloseAction::caHide);
        action = next_action;
        ++closes;
      };
      f->Show();
    }
  }
  vcl::TForm* second = nullptr;
  vcl::TCloseAction next_action = vcl::TCloseAction::caHide;
  int closes = 0;
};

TEST_F(VclClosing, OtherFormHidesAndTheApplicationGoesOn) {
  second->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(second->widget()->isVisible());
  EXPECT_FALSE(app.Terminated());
}

// The action is caHide here too, as for the second form; being the main form is what ends the
// application.
TEST_F(VclClosing, MainFormEndsTheApplication) {
  EXPECT_EQ(app.MainForm(), form);
  form->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(VclClosing, NoneKeepsTheFormOpen) {
  next_action = vcl::TCloseAction::caNone;
  form->Close();
  EXPECT_TRUE(form->widget()->isVisible());
  EXPECT_FALSE(app.Terminated());
}

TEST_F(VclClosing, WindowCloseButtonTakesTheSameWay) {
  second->widget()->close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(second->widget()->isVisible());
  form->widget()->close();
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(VclClosing, FreeDestroysTheFormLater) {
  next_action = vcl::TCloseAction::caFree;
  // QPointer turns null when the widget is destroyed, so the test can watch for that without
  // touching a dangling pointer.
  const QPointer<QWidget> window = second->widget();
  second->Close();
  EXPECT_FALSE(window->isVisible());
  // No event loop runs in this test, so the deferred deletion has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(app.MainForm(), form);
}

TEST(VclApplication, RunReturnsAtOnceWhenTheEndWasAskedBefore) {
  vcl::TApplication app;
  vcl::TForm* form = nullptr;
  app.CreateForm(form);
  app.Terminate();
  app.Run();
  EXPECT_FALSE(form->Visible());
}

TEST(VclApplication, TerminateInANestedHandlerEndsTheLoopAfterTheHandler) {
  vcl::TApplication app;
  vcl::TForm* form = nullptr;
  app.CreateForm(form);
  auto* timer = new vcl::TTimer(form);
  timer->SetInterval(1);
  bool handler_finished = false;
  timer->OnTimer = [&](vcl::TObject*) {
    // Stopped first, so that the nested ProcessMessages calls below cannot enter this handler
    // again.
    timer->SetEnabled(false);
    app.Terminate();
    for (int i = 0; i < 3; ++i) app.ProcessMessages();  // the handler goes on
    handler_finished = true;
  };
  app.Run();
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(handler_finished);
  EXPECT_TRUE(app.Terminated());
}

// Records its destruction in a shared list.
class RecordingForm : public vcl::TForm {
 public:
  explicit RecordingForm(vcl::TComponent* owner) : vcl::TForm(owner) {}
  // Writes through destroyed, so that pointer must be set before the form dies and its list must
  // outlive the form.
  ~RecordingForm() override { destroyed->push_back(name); }
  std::vector<std::string>* destroyed = nullptr;
  std::string name;
};

TEST(VclApplication, DestroyFormsDestroysTheLastCreatedFirst) {
  // Declared before app, so it is still alive when app goes out of scope.
  std::vector<std::string> destroyed;
  vcl::TApplication app;
  for (const char* name : {"main", "pause", "preview"}) {
    RecordingForm* form = nullptr;
    app.CreateForm(form);
    form->destroyed = &destroyed;
    form->name = name;
  }
  app.DestroyForms();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"preview", "pause", "main"}));
  EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(VclApplication, IsTheGlobalApplicationWhileItLives) {
  {
    vcl::TApplication app;
    EXPECT_EQ(vcl::Application, &app);
  }
  EXPECT_EQ(vcl::Application, nullptr);
}

}  // namespace

namespace {

TEST_F(VclForm, CanResizeHandlerRefusesOrChangesANewSize) {
  form->SetClientSize(200, 100);
  form->Show();
  bool allow = false;
  // Installed after the first sizing, since with allow false it would refuse 200 by 100 as well.
  form->OnCanResize = [&allow](vcl::TObject*, int& width, int&, bool& resize) {
    resize = allow;
    width = 150;  // taken only when the size is allowed
  };
  form->SetClientSize(300, 250);
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 100);
  allow = true;
  form->SetClientSize(300, 250);
  // The width is the handler's 150 and the height is the requested 250, which the handler left
  // alone. In the refused call above, the same 150 was dropped along with the request.
  EXPECT_EQ(form->ClientWidth(), 150);
  EXPECT_EQ(form->ClientHeight(), 250);
}

}  // namespace

// The application object: the platform's application, the forms, the message loop, and the
// dispatch of event handlers with the default error report.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "dialogs.h"
#include "forms.h"

#include "extctrls.h"
#include "qt_glue.h"
#include "waiting_work.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// The dispatcher of the window thread announces every wait for the next event: that is when
// OnIdle runs. Joined once for each dispatcher, for whichever application object is current.
void run_on_idle() {
  static QPointer<QAbstractEventDispatcher> joined;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || dispatcher == joined) return;
  joined = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    release_waiting_work();
    if (Application != nullptr && Application->OnIdle) {
      dispatch([] { Application->OnIdle(Application); });
    }
  });
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  run_on_idle();
}

TApplication::~TApplication() {
  DestroyForms();
  destroy_components();  // while the platform's application still exists
  if (owns_qt_app_) delete QCoreApplication::instance();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  substitute_desktop_fonts();
  if (QCoreApplication::instance() != nullptr) return;
  // QApplication keeps the references for its whole life.
  static int argc = 1;
  static char name[] = "zel-cnc";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  owns_qt_app_ = true;
  run_on_idle();
  // Qt takes the desktop's locale for the C library too; the program's own number texts must
  // not follow it (printf and strtod keep the '.' of the C locale).
  std::setlocale(LC_NUMERIC, "C");
}

void TApplication::add_form(TForm* form) {
  forms_.push_back(form);
  if (main_form_ == nullptr) main_form_ = form;
}

void TApplication::remove_form(TForm* form) {
  std::erase(forms_, form);
  if (main_form_ == form) main_form_ = nullptr;
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) delete forms_.back();  // each form removes itself
}

void TApplication::Run() {
  if (terminated_) return;
  // Only Terminate ends the loop, not the closing of the last window.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  if (main_form_ != nullptr) main_form_->Show();
  TTimer::MessageLoopStarted();
  // Our own loop: it ends once Terminate was asked and the handler running then has returned.
  // Qt's exit() would instead make every later modal dialog return at once, unseen.
  while (!terminated_) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void TApplication::ProcessMessages() {
  release_waiting_work();
  QCoreApplication::processEvents();
}

void TApplication::HandleMessage() {
  release_waiting_work();
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate() {
  terminated_ = true;
  // The loop may be waiting for events.
  if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) {
    dispatcher->wakeUp();
  }
}

void TApplication::ShowException(const std::exception& error) {
  Dialogs().message_box(error.what(), title_, MB_OK | MB_ICONERROR);
}

namespace {

void report(const std::exception& error) {
  try {
    if (Application != nullptr) {
      Application->ShowException(error);
    } else {
      Dialogs().message_box(error.what(), "", MB_OK | MB_ICONERROR);
    }
  } catch (...) {
    // The report itself failed: there is nobody left to tell but the console.
    std::fprintf(stderr, "%s\n", error.what());
  }
}

}  // namespace

void dispatch(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    run_handler(handler);
  } catch (const std::exception& error) {
    report(error);
  } catch (...) {
    report(Exception("Unknown exception"));
  }
}

}  // namespace vcl

// Shared pieces of the toolkit tests: a scripted dialog responder, an application per test,
// and a way to let the window system deliver what is pending.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <string>
#include <vector>

#include "vcl/dialogs.h"
#include "vcl/forms.h"

namespace vcl_test {

struct ShownMessage {
  std::string text;
  std::string caption;
  int flags = 0;
};

// Answers every dialog at once and records the message boxes.
class ScriptedDialogs final : public vcl::DialogResponder {
 public:
  ScriptedDialogs() { vcl::SetDialogResponder(this); }
  ~ScriptedDialogs() override { vcl::SetDialogResponder(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  int message_box(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back({text, caption, flags});
    return answer;
  }
  std::optional<std::string> open_file(const std::string&, const std::string&) override {
    return file;
  }

  std::vector<ShownMessage> shown;
  int answer = vcl::IDOK;
  std::optional<std::string> file;
};

// Pending events (paints, posted calls) are delivered; no waiting.
inline void deliver_events() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A test with its own application object (vcl::Application) and one form of 300 by 200.
class FormTest : public testing::Test {
 protected:
  FormTest() {
    app.SetTitle("Test title");
    app.CreateForm(form);
    form->SetClientSize(300, 200);
  }

  vcl::TApplication app;
  ScriptedDialogs dialogs;
  vcl::TForm* form = nullptr;
};

}  // namespace vcl_test

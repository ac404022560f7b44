// Forms and the application object: the window message loop and its dispatching.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls.h"

namespace vcl {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormBorderStyle { bsSizeable, bsSingle, bsDialog };

// A top-level window. Hidden when created unless SetVisible is called.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetBorderStyle(TFormBorderStyle style);
  void CenterOnScreen();
  // Centred on the owner form when next shown; a form owned by the application is centred on
  // the main form; on the screen while that form is hidden.
  void CenterOnOwner();

  // Key preview: every character key typed in this window reaches OnKeyPress before the focused
  // control, and is not consumed.
  void SetKeyPreview(bool preview);
  std::function<void(TObject* Sender, char& Key)> OnKeyPress;

  // The operator's or the program's close: runs OnClose; with caHide the window is hidden, and
  // closing the main form ends the application.
  void Close();
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

  // A new size of the window, by the operator or the program: the handler may change it, or
  // refuse it (Resize false), and the window keeps its size.
  std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)> OnCanResize;

  // Every time the window becomes visible (it may change its size there); when it becomes the
  // active window; a click on the window itself, outside its controls.
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TNotifyEvent OnClick;

  // An operator key press in this window: the key preview, then the focused control.
  void KeyPress(char key);

 private:
  class Window;
  class Release;
  TFormBorderStyle border_style_ = TFormBorderStyle::bsSizeable;
  bool key_preview_ = false;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates the platform's application when none exists yet.
  void Initialize();
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }
  void SetHelpFile(const std::string& file) { help_file_ = file; }
  const std::string& HelpFile() const { return help_file_; }

  // Creates a form owned by the application; the first becomes the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    reference = new Form(this);
    add_form(reference);
  }
  TForm* MainForm() const { return main_form_; }
  // Destroys the forms, the last created first (their destructors run).
  void DestroyForms();

  // Shows the main form and runs the message loop until Terminate; returns at once when the
  // end was asked before.
  void Run();
  // Dispatches pending messages once and returns; the work that waited for a deadline
  // (waiting_work.h) runs first.
  void ProcessMessages();
  // For a caller that must act `slack_ns` from now (a motor step): dispatches the pending
  // messages (input, posted calls) as ProcessMessages does, while of the work that can wait
  // (timer ticks, repaints of the toolkit's controls) only what fits before the deadline by the
  // cost it has had runs; the rest waits for a later dispatch.
  void ProcessMessagesWithin(std::int64_t slack_ns);
  // The same before the deadline last named; as ProcessMessages when none is named since the
  // last dispatch that named none.
  void ProcessMessagesBeforeDeadline();
  // Whether one more dispatch fits in `slack_ns`, by the costs the platform's dispatch has had.
  bool DispatchFits(std::int64_t slack_ns) const;
  // The caller has acted and acts again `slack_ns` from now: the next dispatch runs the work
  // that waited, its oldest item whatever its cost (no later moment has more room for it).
  void SetNextDeadline(std::int64_t slack_ns);
  // Waits, without using the processor, until a message arrives (an event, a posted call, a
  // timer, the operator's input) and dispatches the pending messages then.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The default error report: a message box with the exception's text.
  void ShowException(const std::exception& error);

  // Runs as a message loop turns to wait for the next message, when the application has nothing
  // else to do: in Run, HandleMessage and a modal dialog's loop, never in ProcessMessages. It
  // must not dispatch messages itself.
  TNotifyEvent OnIdle;

 private:
  friend class TForm;
  void add_form(TForm* form);
  void remove_form(TForm* form);
  std::string title_;
  std::string help_file_;
  TForm* main_form_ = nullptr;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
  bool owns_qt_app_ = false;
};

extern TApplication* Application;

// Runs an event handler as the application does: an exception that escapes it is shown by the
// application's default error report and goes no further. Every toolkit event calls handlers
// through this.
void dispatch(const std::function<void()>& handler);

}  // namespace vcl

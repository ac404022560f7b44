// Message boxes and the open-file dialog, all through one seam that tests replace.
#pragma once

#include <optional>
#include <string>

#include "system.h"

namespace vcl {

// Message box buttons and answers.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Answers every modal dialog of the program. The default shows the desktop's dialogs.
class DialogResponder {
 public:
  virtual ~DialogResponder() = default;
  // Shows text with caption; answers the button chosen (IDOK, IDYES, ...).
  virtual int message_box(const std::string& text, const std::string& caption, int flags) = 0;
  // Asks for a file to open; nothing when the operator cancels.
  virtual std::optional<std::string> open_file(const std::string& filter,
                                               const std::string& initial_dir) = 0;
};

// nullptr restores the desktop's dialogs.
void SetDialogResponder(DialogResponder* responder);
DialogResponder& Dialogs();

// A modal message box with one OK button, captioned with the application's title.
void ShowMessage(const std::string& text);
// A modal message box with the given caption and buttons.
int MessageBox(const std::string& text, const std::string& caption, int flags);

// The open-file dialog.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
  std::string Filter;      // "DXF files|*.dxf|..." pairs of description and pattern
  std::string InitialDir;  // empty: the desktop's choice
  std::string FileName;    // the chosen file after Execute
  // Shows the dialog; true when a file was chosen.
  bool Execute();
};

// The desktop's bell.
void Beep();

}  // namespace vcl

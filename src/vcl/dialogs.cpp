// The dialog seam: the desktop's message boxes and open-file dialog, or a test's responder.
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "forms.h"
#include "qt_glue.h"

namespace vcl {

namespace {

// The low four bits of the flags choose the buttons and the next four the icon: MB_YESNO |
// MB_ICONERROR is 0x14, which splits into 0x4 and 0x10.
constexpr int kButtonsMask = 0xF;
constexpr int kIconMask = 0xF0;

QMessageBox::StandardButtons buttons_of(int flags) {
  switch (flags & kButtonsMask) {
    case MB_OKCANCEL:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
      return QMessageBox::Yes | QMessageBox::No;
    // MB_OK is 0 and lands here, as does any combination not listed above.
    default:
      return QMessageBox::Ok;
  }
}

int answer_of(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    // Ok, and any other value that exec() may return, counts as IDOK.
    default:
      return IDOK;
  }
}

// "DXF files|*.dxf|All files|*.*" -> "DXF files (*.dxf);;All files (*.*)"; the patterns of one
// entry are separated by ';' there and by ' ' here.
QString qt_filter(const std::string& filter) {
  const QStringList parts = to_qstring(filter).split('|');
  QStringList entries;
  // Takes the parts in pairs; a description left without a pattern is dropped. "A|*.a;*.b|B"
  // splits into three parts and gives "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    entries << parts[i] + " (" + patterns + ")";
  }
  return entries.join(";;");
}

class DesktopDialogs final : public DialogResponder {
 public:
  int message_box(const std::string& text, const std::string& caption, int flags) override {
    const QMessageBox::Icon icon =
        (flags & kIconMask) == MB_ICONERROR ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, to_qstring(caption), to_qstring(text), buttons_of(flags),
                    QApplication::activeWindow());
    // exec() blocks until the box is answered, while its own event loop keeps delivering events,
    // so other handlers can run before this returns.
    return answer_of(box.exec());
  }

  std::optional<std::string> open_file(const std::string& filter,
                                       const std::string& initial_dir) override {
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                      to_qstring(initial_dir), qt_filter(filter));
    // Qt reports a cancelled dialog as an empty name.
    if (file.isEmpty()) return std::nullopt;
    return to_std(file);
  }
};

// Not owned: whoever sets a responder keeps it alive until it is replaced or reset to nullptr.
DialogResponder* responder = nullptr;

}  // namespace

void SetDialogResponder(DialogResponder* new_responder) {
  responder = new_responder;
}

DialogResponder& Dialogs() {
  static DesktopDialogs desktop;
  // Chosen anew at each call, so a new responder answers from the very next dialog. The desktop
  // one is built at the first call and stays for the rest of the program.
  return responder != nullptr ? *responder : desktop;
}

void ShowMessage(const std::string& text) {
  // Before the application object exists, or after it is gone, the caption is empty.
  Dialogs().message_box(text, Application != nullptr ? Application->Title() : "", MB_OK);
}

int MessageBox(const std::string& text, const std::string& caption, int flags) {
  return Dialogs().message_box(text, caption, flags);
}

bool TOpenDialog::Execute() {
  std::optional<std::string> chosen = Dialogs().open_file(Filter, InitialDir);
  // After a cancel FileName keeps its former value, so callers must go by the result and not by
  // whether a name is there.
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

void Beep() {
  QApplication::beep();
}

}  // namespace vcl

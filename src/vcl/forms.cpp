// Forms: top-level windows with their placement, key preview and close logic.
#include "forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include "qt_glue.h"

namespace vcl {

namespace {

Qt::Key key_code(QChar key) {
  switch (key.unicode()) {
    case '\r':
      return Qt::Key_Return;
    case '\b':
      return Qt::Key_Backspace;
    case '\t':
      return Qt::Key_Tab;
    case 0x1B:
      return Qt::Key_Escape;
    default:
      return static_cast<Qt::Key>(key.toUpper().unicode());
  }
}

}  // namespace

void type_key(QWidget* window, QChar key) {
  QWidget* focus = window->focusWidget();
  QPointer<QWidget> target = focus != nullptr ? focus : window;
  const Qt::Key code = key_code(key);
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
  QApplication::sendEvent(target, &press);
  if (target.isNull()) return;  // a handler took the widget away
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
  QApplication::sendEvent(target, &release);
}

class TForm::Window final : public QWidget {
 public:
  explicit Window(TForm* form) : form_(form) {
    if (preview_.isNull()) {
      preview_ = new KeyPreview(qApp);
      qApp->installEventFilter(preview_);
    }
  }

  enum class Placement { designed, screen_centre, owner_centre };
  void set_placement(Placement placement) {
    placement_ = placement;
    if (isVisible()) place();
  }

 protected:
  // The window's close button takes the form's own way.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    dispatch([this] { form_->Close(); });
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!form_->OnCanResize || adjusting_) return;
    int width = event->size().width();
    int height = event->size().height();
    bool resize = true;
    dispatch([&] { form_->OnCanResize(form_, width, height, resize); });
    const QSize wanted = resize ? QSize(width, height) : event->oldSize();
    if (wanted.isValid() && wanted != size()) {
      adjusting_ = true;
      this->resize(wanted);
      adjusting_ = false;
    }
  }

  void showEvent(QShowEvent* event) override {
    if (!event->spontaneous()) {
      place();
      dispatch([this] {
        if (form_->OnShow) form_->OnShow(form_);
      });
    }
    QWidget::showEvent(event);
  }

  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
      dispatch([this] {
        if (form_->OnActivate) form_->OnActivate(form_);
      });
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    QWidget::mousePressEvent(event);
    dispatch([this] {
      if (form_->OnClick) form_->OnClick(form_);
    });
  }

 private:
  bool adjusting_ = false;  // the window takes the size OnCanResize chose
  // Sees every key press of the application before its receiver; passes each on.
  class KeyPreview final : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
      if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
        preview(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event)->text());
      }
      return false;
    }
  };

  static void preview(QWidget* receiver, const QString& text) {
    auto* window = dynamic_cast<Window*>(receiver->window());
    if (window == nullptr) return;
    TForm* form = window->form_;
    if (!form->key_preview_ || !form->OnKeyPress) return;
    // A key the focused widget passes on reaches its parents too: preview it only once.
    QWidget* focus = window->focusWidget();
    if (receiver != (focus != nullptr ? focus : window)) return;
    if (text.isEmpty() || text[0].unicode() > 0xFF) return;
    char key = static_cast<char>(text[0].unicode());
    dispatch([form, &key] { form->OnKeyPress(form, key); });
  }

  void place() {
    if (placement_ == Placement::designed) return;
    QRect area = screen()->availableGeometry();
    // A form not owned by a form is centred on the main form, as the desktop does.
    TForm* owner = dynamic_cast<TForm*>(form_->Owner());
    if (owner == nullptr && Application != nullptr) owner = Application->MainForm();
    if (placement_ == Placement::owner_centre && owner != nullptr && owner != form_ &&
        owner->Visible()) {
      area = owner->widget()->frameGeometry();
    }
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) + (pos() - frame.topLeft()));
  }

  static inline QPointer<KeyPreview> preview_;
  TForm* form_;
  Placement placement_ = Placement::designed;
};

// Destroys a form once the message loop is back at the level where the form was closed.
class TForm::Release final : public QObject {
 public:
  explicit Release(TForm* form) : form_(form), window_(form->widget()) {}
  ~Release() override {
    if (!window_.isNull()) delete form_;
  }

 private:
  TForm* form_;
  QPointer<QWidget> window_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr, new Window(this)) {
  SetVisible(false);
  SetFont(TFont{});  // the desktop's default face, which the controls take over
}

TForm::~TForm() {
  if (auto* application = dynamic_cast<TApplication*>(Owner())) application->remove_form(this);
}

std::string TForm::Caption() const {
  return to_std(widget()->windowTitle());
}
void TForm::SetCaption(const std::string& caption) {
  widget()->setWindowTitle(to_qstring(caption));
}

void TForm::SetClientSize(int width, int height) {
  if (border_style_ == TFormBorderStyle::bsSizeable) {
    widget()->resize(width, height);
  } else {
    widget()->setFixedSize(width, height);
  }
  Realign();  // a hidden window hears of its new size only when shown
}
int TForm::ClientWidth() const {
  return widget()->width();
}
int TForm::ClientHeight() const {
  return widget()->height();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  border_style_ = style;
  QWidget* window = widget();
  if (style == TFormBorderStyle::bsSizeable) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    window->setFixedSize(window->size());
  }
  const bool shown = window->isVisible();  // a change of the frame's buttons hides the window
  window->setWindowFlag(Qt::WindowMaximizeButtonHint, style == TFormBorderStyle::bsSizeable);
  window->setWindowFlag(Qt::WindowMinimizeButtonHint, style != TFormBorderStyle::bsDialog);
  if (shown) window->show();
}

void TForm::CenterOnScreen() {
  static_cast<Window*>(widget())->set_placement(Window::Placement::screen_centre);
}
void TForm::CenterOnOwner() {
  static_cast<Window*>(widget())->set_placement(Window::Placement::owner_centre);
}

void TForm::SetKeyPreview(bool preview) {
  key_preview_ = preview;
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (Application != nullptr && Application->MainForm() == this) {
    // The main window stays on the screen, its STOP buttons working, until the handler that
    // runs returns to the message loop; the windows go when the program ends.
    Application->Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::caMinimize:
      widget()->showMinimized();
      break;
    case TCloseAction::caFree:
      Hide();
      (new Release(this))->deleteLater();
      break;
    default:
      Hide();
      break;
  }
}

void TForm::KeyPress(char key) {
  type_key(widget(), QChar::fromLatin1(key));
}

}  // namespace vcl

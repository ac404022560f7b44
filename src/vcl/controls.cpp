// Controls: the widget of a control, its place, state, colours and font.
#include "controls.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "qt_glue.h"
#include "waiting_work.h"

namespace vcl {

// Keeps the aligned children of one container in their places: the top-aligned ones stacked
// from the top in the order they were aligned, then the client-aligned ones over the rest.
class TWinControl::Aligner final : public QObject {
 public:
  // Watches the container's widget, so that each resize of it places the children again.
  explicit Aligner(QWidget* client) : client_(client) { client->installEventFilter(this); }

  void set(QWidget* child, TAlign align) {
    // Dropping the old entry first keeps one entry for each child. A child aligned again therefore
    // moves to the end of the stacking order, and alNone only takes it out, leaving it where it
    // stands.
    std::erase_if(children_, [child](const Child& c) { return c.widget == child; });
    if (align != TAlign::alNone) children_.push_back({child, align});
  }

  void realign() {
    if (client_.isNull()) return;
    QRect area = client_->rect();
    // Two passes, so that a client-aligned child gets the rest even if it was aligned first. In an
    // area of 400x300, top children of heights 30 and 20 stand at y 0 and 30, and the client child
    // gets y 50 and height 250. Several client-aligned children would all get that same rectangle.
    for (const TAlign pass : {TAlign::alTop, TAlign::alClient}) {
      for (const Child& child : children_) {
        QWidget* widget = child.widget;
        // The QPointer is null once the child's widget is deleted, so stale entries are harmless
        // here. Hidden children take no space; the others close up at the next realign.
        if (child.align != pass || widget == nullptr || widget->isHidden()) continue;
        // Top children higher than the container leave a negative rest, which becomes height 0.
        const int height = pass == TAlign::alTop ? widget->height() : std::max(0, area.height());
        widget->setGeometry(area.left(), area.top(), area.width(), height);
        if (pass == TAlign::alTop) area.setTop(area.top() + height);
      }
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == client_ && event->type() == QEvent::Resize) realign();
    // The event is only observed; the container still has to handle its own resize.
    return false;
  }

 private:
  struct Child {
    QPointer<QWidget> widget;
    TAlign align;
  };
  QPointer<QWidget> client_;
  std::vector<Child> children_;
};

bool operator_can_reach(const TControl& control) {
  // Qt's isEnabled() is also false when a widget above this one is disabled, so the loop only has
  // to check visibility.
  if (control.widget() == nullptr || !control.widget()->isEnabled()) return false;
  // Walks up by the controls' own flags and stops at the one without a parent, whose flag is not
  // asked. A control on a hidden panel is thus out of reach although its own Visible() is true.
  for (const TControl* c = &control; c != nullptr && c->Parent() != nullptr; c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  return true;
}

TControl::TControl(TComponent* owner, TWinControl* parent, QWidget* widget)
    : TComponent(owner), parent_(parent), widget_(widget) {
  // Like the desktop toolkit's parent font: a new control starts with its parent's font.
  if (parent_ != nullptr) font_ = parent_->Font();
  // Qt deletes child widgets along with their parent widget, possibly before this control goes.
  // Clearing widget_ then keeps the destructor from deleting the widget a second time.
  QObject::connect(widget_, &QObject::destroyed, [this] { widget_ = nullptr; });
  if (parent_ != nullptr) widget_->show();  // shown along with its parent
}

// The owned components go before the widget, since deleting it would also delete the widgets
// placed on it.
TControl::~TControl() {
  forget_work(this);
  destroy_components();
  if (widget_ != nullptr) {
    QWidget* widget = widget_;
    // Handlers connected to the widget's signals capture this control, whose subclass parts are
    // already destroyed here, so none may run while the widget is deleted.
    QObject::disconnect(widget, nullptr, nullptr, nullptr);
    widget_ = nullptr;
    delete widget;
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}
int TControl::Left() const {
  return widget_->x();
}
int TControl::Top() const {
  return widget_->y();
}
int TControl::Width() const {
  return widget_->width();
}
int TControl::Height() const {
  return widget_->height();
}
void TControl::SetWidth(int width) {
  widget_->resize(width, widget_->height());
}
void TControl::SetHeight(int height) {
  widget_->resize(widget_->width(), height);
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // Without a parent the alignment is only remembered.
  if (parent_ != nullptr) parent_->align_child(widget_, align);
}

bool TControl::Visible() const {
  return visible_;
}
void TControl::SetVisible(bool visible) {
  visible_ = visible;
  widget_->setVisible(visible);
}

bool TControl::Enabled() const {
  // Asks for the control's own flag: Qt sets this attribute on an explicit disable, so a control
  // on a disabled parent still answers true. operator_can_reach takes the parents into account.
  return !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void TControl::SetEnabled(bool enabled) {
  widget_->setEnabled(enabled);
}

void TControl::SetHint(const std::string& hint) {
  widget_->setToolTip(to_qstring(hint));
}

void TControl::SetColor(TColor color) {
  QPalette palette = widget_->palette();
  const QColor qt_color = to_qcolor(color);
  palette.setColor(QPalette::Window, qt_color);
  // A container's colour is its background only: the edits and buttons on it keep theirs.
  if (dynamic_cast<const TWinControl*>(this) == nullptr) {
    palette.setColor(QPalette::Base, qt_color);
    palette.setColor(QPalette::Button, qt_color);
  }
  widget_->setPalette(palette);
  // A plain child QWidget does not paint its palette's background unless this is set.
  widget_->setAutoFillBackground(true);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  widget_->setFont(to_qfont(font));
  // Starts from the present palette so that colours given by SetColor survive. A QFont carries no
  // colour, and labels, edits and buttons read their text colour from different roles, so all
  // three are set.
  QPalette palette = widget_->palette();
  const QColor text_color = to_qcolor(font.Color);
  palette.setColor(QPalette::WindowText, text_color);
  palette.setColor(QPalette::Text, text_color);
  palette.setColor(QPalette::ButtonText, text_color);
  widget_->setPalette(palette);
}

bool TControl::Focused() const {
  return widget_->hasFocus();
}

void TControl::SetFocus() {
  widget_->setFocus(Qt::OtherFocusReason);
  // Headless platforms activate a shown window only later, from the event queue; the desktop
  // toolkit's focus is immediate.
  QWidget* window = widget_->window();
  if (window->isVisible() && !window->isActiveWindow()) QApplication::setActiveWindow(window);
}

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, QWidget* widget)
    : TControl(owner, parent, widget) {}

// Defined here because unique_ptr needs the complete Aligner to delete it, and the header only
// declares that class.
TWinControl::~TWinControl() = default;

void TWinControl::Realign() {
  if (aligner_) aligner_->realign();
}

void TWinControl::align_child(QWidget* child, TAlign align) {
  // client() is virtual, so it is asked on first use and not in the constructor, where a
  // subclass's override would not be reached yet.
  if (!aligner_) aligner_ = std::make_unique<Aligner>(client());
  aligner_->set(child, align);
  aligner_->realign();
}

TPanel::TPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, new QWidget(client_of(parent))) {}

}  // namespace vcl

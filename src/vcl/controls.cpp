// Controls: the widget of a control, its place, state, colours and font.
#include "controls.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "qt_glue.h"

namespace vcl {

QFont to_qfont(const TFont& font, bool antialiased) {
  QFont result(to_qstring(font.Name));
  if (font.Size > 0) {
    result.setPointSize(font.Size);
  } else {
    result.setPixelSize(std::max(1, std::abs(font.Height)));
  }
  result.setBold(font.Bold);
  if (!antialiased) result.setStyleStrategy(QFont::NoAntialias);
  return result;
}

bool operator_can_reach(const TControl& control) {
  if (control.widget() == nullptr || !control.widget()->isEnabled()) return false;
  for (const TControl* c = &control; c != nullptr && c->Parent() != nullptr; c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  return true;
}

TControl::TControl(TComponent* owner, TWinControl* parent, QWidget* widget)
    : TComponent(owner), parent_(parent), widget_(widget) {
  // Like the desktop toolkit's parent font: a new control starts with its parent's font.
  if (parent_ != nullptr) font_ = parent_->Font();
  QObject::connect(widget_, &QObject::destroyed, [this] { widget_ = nullptr; });
  if (parent_ != nullptr) widget_->show();  // shown along with its parent
}

TControl::~TControl() {
  destroy_components();
  if (widget_ != nullptr) {
    QWidget* widget = widget_;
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

bool TControl::Visible() const {
  return visible_;
}
void TControl::SetVisible(bool visible) {
  visible_ = visible;
  widget_->setVisible(visible);
}

bool TControl::Enabled() const {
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
  widget_->setAutoFillBackground(true);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  widget_->setFont(to_qfont(font));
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

TPanel::TPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, new QWidget(client_of(parent))) {}

}  // namespace vcl

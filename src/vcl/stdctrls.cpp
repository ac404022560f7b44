// Standard controls over Qt's buttons, check boxes, line edits, group boxes and combo boxes.
#include "stdctrls.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "qt_glue.h"
#include "single_line.h"

namespace vcl {

namespace {

// This cast and the ones below are unchecked. They hold because each constructor in this file
// hands TControl a widget of exactly the type its helper casts to, so changing one means changing
// the other.
QPushButton* button_of(const TButton* button) {
  return static_cast<QPushButton*>(button->widget());
}
QCheckBox* check_box_of(const TCheckBox* box) {
  return static_cast<QCheckBox*>(box->widget());
}
QLineEdit* line_edit_of(const TEdit* edit) {
  return static_cast<QLineEdit*>(edit->widget());
}
QGroupBox* group_box_of(const TGroupBox* box) {
  return static_cast<QGroupBox*>(box->widget());
}
QComboBox* combo_box_of(const TComboBox* box) {
  return static_cast<QComboBox*>(box->widget());
}

// A label's text: painted at its top left, never changing the label's size.
class LabelWidget final : public QWidget {
 public:
  using QWidget::QWidget;
  const QString& text() const { return text_; }
  void set_text(const QString& text) {
    // An equal text asks for no repaint, so a caption may be set again and again at little cost.
    if (text == text_) return;
    text_ = text;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
  }

 private:
  QString text_;
};

// A check box that tells of a key pressed on it before it handles the key.
class CheckBoxWidget final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  std::function<void(std::uint16_t& key)> on_key;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    std::uint16_t key = static_cast<std::uint16_t>(event->key());
    // The handler runs before the base class sees the event, so it finds the box in its state from
    // before this key. The event is passed on whatever the handler did.
    if (on_key) on_key(key);
    QCheckBox::keyPressEvent(event);
  }
};

LabelWidget* label_of(const TLabel* label) {
  return static_cast<LabelWidget*>(label->widget());
}

}  // namespace

TButton::TButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new QPushButton(client_of(parent))) {
  // The widget is the connection's context, so the connection ends with it. OnClick is looked up
  // at each click and may be assigned or replaced after construction.
  QObject::connect(button_of(this), &QPushButton::clicked, widget(), [this] {
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
}

std::string TButton::Caption() const {
  return caption_;
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  // With a glyph shown the caption is only stored. Caption() still returns it, since it reads
  // caption_ and not the button's text.
  if (!has_glyph_) button_of(this)->setText(to_qstring(caption));
}

void TButton::SetGlyph(const TBitmap& glyph, TColor transparent) {
  QPixmap picture = QPixmap::fromImage(glyph.image());
  // MaskInColor makes the pixels that match the colour transparent and leaves the others opaque.
  picture.setMask(picture.createMaskFromColor(to_qcolor(transparent), Qt::MaskInColor));
  QPushButton* button = button_of(this);
  button->setIcon(QIcon(picture));
  // Without this the icon would be drawn at the style's default size, scaling a larger picture
  // down.
  button->setIconSize(picture.size());
  // Cleared on the Qt button directly: going through SetCaption would lose the stored caption.
  button->setText(QString());
  has_glyph_ = true;
}

void TButton::Click() {
  if (!operator_can_reach(*this)) return;
  if ((widget()->focusPolicy() & Qt::ClickFocus) != 0) SetFocus();  // as the mouse gives it
  // Calls OnClick itself rather than through QPushButton::click(), so the clicked connection stays
  // out of it and the handler runs once.
  dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent) : TButton(owner, parent) {
  // Without ClickFocus in the policy, TButton::Click() skips SetFocus as well, and the focus stays
  // where it was.
  widget()->setFocusPolicy(Qt::NoFocus);
}

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new CheckBoxWidget(client_of(parent))) {
  // Serves the operator's clicks and Click(). SetChecked blocks this signal and calls OnClick
  // itself.
  QObject::connect(check_box_of(this), &QCheckBox::toggled, widget(), [this] {
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
  static_cast<CheckBoxWidget*>(widget())->on_key = [this](std::uint16_t& key) {
    dispatch([this, &key] {
      if (OnKeyDown) OnKeyDown(this, key);
    });
  };
}

std::string TCheckBox::Caption() const {
  return to_std(check_box_of(this)->text());
}
void TCheckBox::SetCaption(const std::string& caption) {
  check_box_of(this)->setText(to_qstring(caption));
}
bool TCheckBox::Checked() const {
  return check_box_of(this)->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == Checked()) return;
  {
    // Stops the toggled connection from running OnClick a second time. The inner scope ends the
    // blocking before OnClick is called, so a change the handler makes through Qt signals as
    // usual.
    const QSignalBlocker blocker(widget());
    check_box_of(this)->setChecked(checked);
  }
  if (OnClick) OnClick(this);
}

void TCheckBox::Click() {
  // No call of OnClick here: click() toggles the box, and the toggled signal runs the handler.
  if (operator_can_reach(*this)) check_box_of(this)->click();
}

TEdit::TEdit(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new QLineEdit(client_of(parent))) {
  // QLineEdit does not take ownership of a validator; as a child of the widget it is deleted along
  // with it.
  line_edit_of(this)->setValidator(new SingleLineValidator(widget()));
  // textEdited, unlike textChanged, is not emitted by setText(), so SetText can run OnChange
  // itself without doubling it.
  QObject::connect(line_edit_of(this), &QLineEdit::textEdited, widget(), [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

std::string TEdit::Text() const {
  return to_std(line_edit_of(this)->text());
}

void TEdit::SetText(const std::string& text) {
  const QString before = line_edit_of(this)->text();
  line_edit_of(this)->setText(to_qstring(text));
  // Compares what the edit holds after the validator's cut, not the argument: with "A" in the
  // edit, setting "A" followed by a line break and "B" leaves "A" and runs no OnChange.
  if (line_edit_of(this)->text() == before) return;  // a text cut to what was there
  if (OnChange) OnChange(this);
}

void TEdit::SetReadOnly(bool read_only) {
  line_edit_of(this)->setReadOnly(read_only);
}

void TEdit::Type(const std::string& text) {
  // Has to come first, because type_key sends each key to whichever widget has the window's focus.
  SetFocus();
  QWidget* window = widget()->window();
  for (QChar key : to_qstring(text)) type_key(window, key);
}

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new LabelWidget(client_of(parent))) {}

std::string TLabel::Caption() const {
  return to_std(label_of(this)->text());
}
void TLabel::SetCaption(const std::string& caption) {
  label_of(this)->set_text(to_qstring(caption));
}

TGroupBox::TGroupBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, new QGroupBox(client_of(parent))) {}

std::string TGroupBox::Caption() const {
  return to_std(group_box_of(this)->title());
}
void TGroupBox::SetCaption(const std::string& caption) {
  group_box_of(this)->setTitle(to_qstring(caption));
}

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
    : TControl(owner, parent, new QComboBox(client_of(parent))) {
  QComboBox* box = combo_box_of(this);
  const auto changed = [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  };
  // activated comes only from the operator's choice, also when the current item is picked again;
  // setCurrentIndex() does not emit it.
  QObject::connect(box, &QComboBox::activated, widget(), changed);
  // Keeps text_ in step with the operator's changes. The methods below block the box's signals, so
  // each of them that can change the text calls refresh_text() itself.
  QObject::connect(box, &QComboBox::currentTextChanged, widget(), [this] { refresh_text(); });
  if (style == TComboBoxStyle::csDropDown) {
    // Must precede the use of lineEdit() below, which is null for a box that is not editable.
    box->setEditable(true);
    // Pressing Enter then does not add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, widget(), changed);
  }
}

void TComboBox::Clear() {
  const QSignalBlocker blocker(widget());
  combo_box_of(this)->clear();
  combo_box_of(this)->clearEditText();
  refresh_text();
}

void TComboBox::AddItem(const std::string& item) {
  const QSignalBlocker blocker(widget());
  combo_box_of(this)->addItem(to_qstring(item));
  // Adding to an empty box can make the new item current and so change the text.
  refresh_text();
}

int TComboBox::ItemCount() const {
  return combo_box_of(this)->count();
}
std::string TComboBox::Item(int index) const {
  return to_std(combo_box_of(this)->itemText(index));
}

std::string TComboBox::Text() const {
  return text_;
}

void TComboBox::refresh_text() {
  std::string text = to_std(combo_box_of(this)->currentText());
  // The count moves only when the text really differs, so an extra call after the same change does
  // no harm.
  if (text == text_) return;
  text_ = std::move(text);
  ++text_changes_;
}

void TComboBox::SetText(const std::string& text) {
  QComboBox* box = combo_box_of(this);
  const QSignalBlocker blocker(widget());
  if (box->isEditable()) {
    box->setEditText(to_qstring(text));
  } else {
    // findText gives -1 when no item matches, which leaves the list box with no item chosen and an
    // empty text.
    box->setCurrentIndex(box->findText(to_qstring(text)));
  }
  refresh_text();
}

int TComboBox::ItemIndex() const {
  const QComboBox* box = combo_box_of(this);
  // Typing leaves currentIndex() alone: with item 0 "10" chosen and the text edited to "100" it is
  // still 0, and the comparison below turns that into -1.
  const int index = box->currentIndex();
  // An edited text that is not the chosen item's text means no item is chosen.
  if (index < 0 || box->itemText(index) != box->currentText()) return -1;
  return index;
}

void TComboBox::SetItemIndex(int index) {
  const QSignalBlocker blocker(widget());
  combo_box_of(this)->setCurrentIndex(index);
  refresh_text();
}

void TComboBox::Choose(int index) {
  if (!operator_can_reach(*this)) return;
  SetItemIndex(index);
  // SetItemIndex runs no handler, so OnChange is run here, also when the item was already the
  // current one.
  dispatch([this] {
    if (OnChange) OnChange(this);
  });
}

}  // namespace vcl

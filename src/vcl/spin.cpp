// The spin edit over QSpinBox.
#include "spin.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <limits>

#include "qt_glue.h"

namespace vcl {

namespace {

// Opens the spin box's line edit, for a box whose text cannot be typed.
class SpinBox final : public QSpinBox {
 public:
  using QSpinBox::lineEdit;
  using QSpinBox::QSpinBox;
};

SpinBox* spin_of(const TSpinEdit* edit) {
  return static_cast<SpinBox*>(edit->widget());
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new SpinBox(client_of(parent))) {
  SpinBox* spin = spin_of(this);
  // Without a range the desktop's spin edit takes any value.
  spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  QObject::connect(spin, &QSpinBox::valueChanged, widget(), [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

void TSpinEdit::SetRange(int min, int max) {
  const int old_value = Value();
  {
    const QSignalBlocker blocker(widget());
    spin_of(this)->setRange(min, max);
  }
  if (Value() != old_value && OnChange) OnChange(this);
}

void TSpinEdit::SetIncrement(int increment) {
  spin_of(this)->setSingleStep(increment);
}

void TSpinEdit::SetTypingEnabled(bool enabled) {
  spin_of(this)->lineEdit()->setReadOnly(!enabled);
}

int TSpinEdit::Value() const {
  return spin_of(this)->value();
}

void TSpinEdit::SetValue(int value) {
  SpinBox* spin = spin_of(this);
  value = std::clamp(value, spin->minimum(), spin->maximum());
  if (value == Value()) return;
  {
    const QSignalBlocker blocker(widget());
    spin->setValue(value);
  }
  if (OnChange) OnChange(this);
}

}  // namespace vcl

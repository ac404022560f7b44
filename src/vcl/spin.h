// A spin edit: a whole number in a range, changed by its arrows.
#pragma once

#include "controls.h"

namespace vcl {

class TSpinEdit : public TControl {
 public:
  TSpinEdit(TComponent* owner, TWinControl* parent);
  void SetRange(int min, int max);
  void SetIncrement(int increment);
  void SetTypingEnabled(bool enabled);
  int Value() const;
  // From code or by the operator; a change runs OnChange.
  void SetValue(int value);
  TNotifyEvent OnChange;
};

}  // namespace vcl

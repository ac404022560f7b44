// Small helpers that give a new control its design values in one line.
#pragma once

#include <string>

#include "vcl/stdctrls.h"

namespace setup {

// Creates and fills in controls for the form's page builders, so that the caption, text or state,
// the bounds and the assignment to a form field fit one statement. The caller passes an owner and
// a parent, and coordinates count within that parent. Event handlers are left to the caller, who
// attaches them after the helper returns, so the starting values are set before the form's handler
// is in place. The returned pointer keeps the control's own type.
template <class Control>
Control* place(Control* control, int left, int top, int width, int height) {
  control->SetBounds(left, top, width, height);
  return control;
}

inline vcl::TLabel* label(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& text,
                          int left, int top, int width = 0) {
  // The width falls back to 4 pixels per byte plus 8 when none is given. Bytes are counted, not
  // letters: in UTF-8 a Cyrillic letter takes two, so "мм" gives 4 * 4 + 8 = 24.
  auto* label = new vcl::TLabel(owner, parent);
  label->SetBounds(left, top, width > 0 ? width : 8 * static_cast<int>(text.size()) / 2 + 8, 13);
  label->SetCaption(text);
  return label;
}

inline vcl::TEdit* edit(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& text,
                        int left, int top, int width, int height = 21) {
  auto* edit = new vcl::TEdit(owner, parent);
  edit->SetBounds(left, top, width, height);
  edit->SetText(text);
  return edit;
}

inline vcl::TCheckBox* check_box(vcl::TComponent* owner, vcl::TWinControl* parent,
                                 const std::string& caption, bool checked, int left, int top,
                                 int width, int height = 17) {
  auto* box = new vcl::TCheckBox(owner, parent);
  box->SetBounds(left, top, width, height);
  box->SetCaption(caption);
  box->SetChecked(checked);
  return box;
}

inline vcl::TButton* button(vcl::TComponent* owner, vcl::TWinControl* parent,
                            const std::string& caption, int left, int top, int width, int height) {
  auto* button = new vcl::TButton(owner, parent);
  button->SetBounds(left, top, width, height);
  button->SetCaption(caption);
  return button;
}

}  // namespace setup

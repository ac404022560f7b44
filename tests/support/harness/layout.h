// What the operator sees of a control's layout: its place, and whether a text fits the room that
// the control gives it.
#pragma once

#include <ostream>
#include <string>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace harness {

// Left, top, width and height in pixels of the parent's client area; -1 where a design leaves
// the value open (it then matches any).
struct Place {
  int left = -1;
  int top = -1;
  int width = -1;
  int height = -1;
};

inline bool operator==(const Place& shown, const Place& designed) {
  const auto same = [](int a, int b) { return a < 0 || b < 0 || a == b; };
  return same(shown.left, designed.left) && same(shown.top, designed.top) &&
         same(shown.width, designed.width) && same(shown.height, designed.height);
}

inline std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "(" << place.left << ", " << place.top << ", " << place.width << " x "
             << place.height << ")";
}

inline Place place_of(const vcl::TControl& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// The text a control shows: a caption, or an edit's text; empty for other controls.
inline std::string caption_of(const vcl::TControl& control) {
  if (const auto* label = dynamic_cast<const vcl::TLabel*>(&control)) return label->Caption();
  if (const auto* button = dynamic_cast<const vcl::TButton*>(&control)) return button->Caption();
  if (const auto* box = dynamic_cast<const vcl::TCheckBox*>(&control)) return box->Caption();
  if (const auto* group = dynamic_cast<const vcl::TGroupBox*>(&control)) return group->Caption();
  if (const auto* edit = dynamic_cast<const vcl::TEdit*>(&control)) return edit->Text();
  return "";
}

// Pixels that `text` takes in the control's font.
inline int text_width(const vcl::TControl& control, const std::string& text) {
  vcl::TBitmap canvas;
  canvas.Font = control.Font();
  return canvas.TextWidth(text);
}

// The pixels a control leaves its caption: a label all its width; a button its width inside the
// frame; a check box the width beside its box; a group box the width inside its indented title.
inline int text_room(const vcl::TControl& control) {
  constexpr int kButtonFrame = 4;      // on either side
  constexpr int kCheckIndicator = 20;  // the box and the gap to the caption
  constexpr int kGroupIndent = 8;      // on either side of the title
  if (dynamic_cast<const vcl::TButton*>(&control) != nullptr) {
    return control.Width() - 2 * kButtonFrame;
  }
  if (dynamic_cast<const vcl::TCheckBox*>(&control) != nullptr) {
    return control.Width() - kCheckIndicator;
  }
  if (dynamic_cast<const vcl::TGroupBox*>(&control) != nullptr) {
    return control.Width() - 2 * kGroupIndent;
  }
  return control.Width();
}

// Whether `text` fits the control whole, in its own font.
inline bool text_fits(const vcl::TControl& control, const std::string& text) {
  return text_width(control, text) <= text_room(control);
}

}  // namespace harness

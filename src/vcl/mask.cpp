// The masked edit over QLineEdit's input mask.
#include "mask.h"

#include <QLineEdit>

#include "qt_glue.h"

namespace vcl {

namespace {

// Translates the desktop's edit mask into Qt's and converts between the stored text and the text
// shown. SetEditMask fills slots_ with one character per shown position, and Text and SetText walk
// it, so the mask must be set before either is used.
QLineEdit* line_edit_of(const TMaskEdit* edit) {
  return static_cast<QLineEdit*>(edit->widget());
}

bool is_slot(char mask_char) {
  return mask_char == '0' || mask_char == '9';
}

}  // namespace

void TMaskEdit::SetEditMask(const std::string& mask) {
  const auto first = mask.find(';');
  const std::string editing = mask.substr(0, first);
  std::string rest = first == std::string::npos ? "" : mask.substr(first + 1);
  const auto second = rest.find(';');
  save_literals_ = rest.substr(0, second) != "0";
  // Without a third field the present blank character stays.
  if (second != std::string::npos && second + 1 < rest.size()) blank_ = rest[second + 1];

  slots_.clear();
  std::string qt_mask;
  for (char c : editing) {
    if (c == '!') continue;
    slots_ += c;
    if (c == '0') {
      qt_mask += '9';  // Qt: a required digit
    } else if (c == '9') {
      qt_mask += '0';  // Qt: an optional digit
    } else {
      // Escaped, as Qt gives many plain characters a meaning in a mask: "00/00" becomes "99\/99".
      qt_mask += '\\';
      qt_mask += c;
    }
  }
  line_edit_of(this)->setInputMask(to_qstring(qt_mask + ";" + blank_));
}

std::string TMaskEdit::Text() const {
  // displayText() keeps the blanks, which text() drops, so positions still match slots_.
  const std::string shown = to_std(line_edit_of(this)->displayText());
  std::string text;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const char c = i < shown.size() ? shown[i] : blank_;
    if (!is_slot(slots_[i])) {
      if (save_literals_) text += slots_[i];
    } else {
      text += c == blank_ ? ' ' : c;
    }
  }
  return text;
}

void TMaskEdit::SetText(const std::string& text) {
  std::string shown;
  std::size_t next = 0;
  for (char slot : slots_) {
    if (!is_slot(slot)) {
      shown += slot;
      // The text's own literal is skipped by position, not compared: under "00/00", "1 /25" is
      // shown as "1_/25".
      if (save_literals_ && next < text.size()) ++next;
    } else {
      shown += next < text.size() && text[next] != ' ' ? text[next] : blank_;
      ++next;
    }
  }
  TEdit::SetText(shown);
}

}  // namespace vcl

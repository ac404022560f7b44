// The masked edit: an edit whose text follows an edit mask.
#pragma once

#include <string>

#include "stdctrls.h"

namespace vcl {

// The mask is the desktop toolkit's "mask;save literals;blank": in the mask, "0" is a required
// digit, "9" an optional one, "!" only marks how blanks are shown, and any other character is
// a literal. Text() holds the digits typed, a blank slot as a space, and the literals when the
// second field is 1. SetText takes a text of the same form.
class TMaskEdit : public TEdit {
 public:
  using TEdit::TEdit;
  void SetEditMask(const std::string& mask);
  std::string Text() const;
  void SetText(const std::string& text);

 private:
  std::string slots_;  // the mask without its "!": digit slots ('0', '9') and literals
  bool save_literals_ = true;
  char blank_ = '_';
};

}  // namespace vcl

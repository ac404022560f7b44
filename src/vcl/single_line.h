// The rule of the single-line edits: their text never holds a line break (CR or LF).
#pragma once

#include <QValidator>

namespace vcl {

// Keeps a single-line edit's text on one line, as the desktop's single-line edit does: of a
// pasted, dropped or typed text that holds line breaks only the first line goes in, and a text
// set by the program is cut at its first line break.
class SingleLineValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace vcl

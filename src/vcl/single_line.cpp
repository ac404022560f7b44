#include "single_line.h"

#include <algorithm>

namespace vcl {

namespace {

// Index of the first CR or LF of `text`, or -1.
qsizetype first_line_break(const QString& text) {
  const auto it = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
  });
  return it == text.cend() ? -1 : it - text.cbegin();
}

}  // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  // The text before the change had no line break, so what came in ends at the cursor: its lines
  // after the first go, and the text after the cursor stays. A text set whole has the cursor at
  // its end, so it keeps its first line.
  for (qsizetype cut = first_line_break(input); cut >= 0; cut = first_line_break(input)) {
    const qsizetype end = pos > cut ? pos : input.size();
    input.remove(cut, end - cut);
    pos = static_cast<int>(cut);
  }
  return Acceptable;
}

}  // namespace vcl

// Text lines of DXF files, as every DXF reader of the program reads them: a line ends at LF or at
// CR LF, and the line end is not part of the line.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace dxf {

// Reads a stream one line at a time, holding only the line at hand. A line ends at LF or at
// CR LF; any other CR (a CR at the very end of the input included) belongs to the line. Lines
// are never trimmed. The last line needs no end; an input that ends with a line end has no empty
// line after it, and an empty input has no line.
class LineReader {
 public:
  // Reads `in`, which must outlive the reader and throw no exceptions of its own (the default
  // exception mask). `file_name` names the input in messages only. Raises vcl::EInOutError when
  // the stream has already failed (a file that did not open).
  LineReader(std::istream& in, std::string file_name);

  // The next line, without its end, valid until the next call; none at the end of the input and
  // ever after. Raises vcl::EInOutError naming the file and the line number when the stream
  // reports a read error (its bad bit).
  std::optional<std::string_view> next();

  // The number of lines read so far; the line that next() returned last has this number.
  std::size_t line_number() const { return line_number_; }

 private:
  std::istream& in_;
  std::string file_name_;
  std::string line_;
  std::size_t line_number_ = 0;
  bool ended_ = false;
};

}  // namespace dxf

#include "jobs/dxf_line_reader.h"

#include <utility>

#include "vcl/system.h"

namespace dxf {

LineReader::LineReader(std::istream& in, std::string file_name)
    : in_(in), file_name_(std::move(file_name)) {
  if (in_.fail()) throw vcl::EInOutError(file_name_ + ": the file cannot be read");
}

std::optional<std::string_view> LineReader::next() {
  if (ended_) return std::nullopt;
  std::getline(in_, line_);
  if (in_.bad()) {
    ended_ = true;
    throw vcl::EInOutError(file_name_ + ": read error at line " + std::to_string(line_number_ + 1));
  }
  if (in_.fail()) {  // nothing was left to read
    ended_ = true;
    return std::nullopt;
  }
  ++line_number_;
  // getline stops at LF; without the eof bit it found one, so a CR before it is part of the end.
  if (in_.eof()) {
    ended_ = true;
  } else if (!line_.empty() && line_.back() == '\r') {
    line_.pop_back();
  }
  return line_;
}

}  // namespace dxf

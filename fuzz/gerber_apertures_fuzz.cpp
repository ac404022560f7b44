// Fuzz target of the Gerber readers: every line of the input goes to the aperture reader, with
// the aperture table and the aperture list behind it, and to the tokenizer, whose token
// operation checks what a token may be. A broken rule aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "jobs/dxf_line_reader.h"
#include "jobs/gerber_apertures.h"
#include "jobs/gerber_tokens.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

void check(bool condition) {
  if (!condition) std::abort();
}

// A definition line: its row matches its parameters, the table keeps what it gives, and the
// list writes its own row and the end marker below it only.
void read_definition(std::string_view line, gerber::ApertureTable& table, int& count) {
  const auto definition = gerber::read_aperture_definition(line);
  if (!definition) return;
  ++count;
  const auto& parameters = definition->parameters;
  check(!parameters.empty() && parameters.size() <= line.size());
  check(definition->row.parameter_cells.size() == parameters.size());
  check(definition->shape.has_value() == definition->row.shape_cell.has_value());
  for (const double value : parameters) check(value >= 0);  // also no NaN

  table.store(*definition);
  if (const gerber::ApertureRecord* record = table.find(definition->code)) {
    if (definition->shape) check((*record)[0] == *definition->shape);
    const std::size_t kept = std::min(parameters.size(), gerber::kRecordParameters);
    for (std::size_t j = 0; j < kept; ++j) check((*record)[j + 1] == parameters[j]);
  }
  gerber::list_aperture_row(
      definition->row, count, [&](int column, int row, const std::string& text) {
        check(!text.empty());
        const bool own_cell =
            row == count && column >= 0 && static_cast<std::size_t>(column) <= parameters.size();
        const bool end_marker = row == count + 1 && column == 0 && text == "-END-";
        check(own_cell || end_marker);
      });
}

// A line's tokens: values never negative, letters without digits and non-empty after the
// first token, each token's letters after the previous token's number, inside the line.
void tokenize(std::string_view line) {
  const char* const end = line.data() + line.size();
  const char* next_letters = line.data();
  std::size_t tokens = 0;
  gerber::out_str(line, [&](std::string_view letters, double value) {
    check(value >= 0);
    check(letters.find_first_of(kDigits) == std::string_view::npos);
    check(tokens == 0 || !letters.empty());
    check(letters.data() >= next_letters && letters.data() + letters.size() <= end);
    next_letters = letters.data() + letters.size() + 1;
    ++tokens;
  });
  check(tokens <= line.size());
}

// The number reader from the middle of a line: its stop character is never a digit.
void read_number(std::string_view line) {
  const std::size_t pos = line.size() / 2 + 1;
  double value = 0;
  std::size_t len = 0;
  gerber::get_number(line, pos, value, len);
  check(value == value && len >= 1);
  const std::size_t stop = pos + len - 1;
  if (stop <= line.size() && len != line.size()) {
    check(kDigits.find(line[stop - 1]) == std::string_view::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  dxf::LineReader lines(in, "fuzz input");
  gerber::ApertureTable table;
  int count = 0;
  while (const auto line = lines.next()) {
    read_definition(*line, table, count);
    tokenize(*line);
    read_number(*line);
  }
  return 0;
}

/*
 * Holds the whole DXF text as lines, because they are scanned twice: for the LINE coordinates,
 * then again to write the reordered ones in their places.
 */
#include "jobs/dxf_optimiser.h"

#include <optional>
#include <string_view>
#include <vector>

#include "jobs/dxf_line_entities.h"
#include "jobs/dxf_line_order.h"
#include "jobs/dxf_line_reader.h"

namespace dxf {

namespace {

constexpr std::size_t kReplacedCharacters = 4;

}  // namespace

std::vector<std::string> read_all_lines(std::istream& input, const std::string& file_name) {
  LineReader reader(input, file_name);
  // Owned copies, since each view from the reader lasts only until its next call.
  std::vector<std::string> lines;
  while (const std::optional<std::string_view> line = reader.next()) lines.emplace_back(*line);
  return lines;
}

std::string comma_to_dot(const std::string& text) {
  std::string result = text;
  for (char& ch : result) {
    if (ch == ',') ch = '.';
  }
  return result;
}

std::string optimised_file_name(const std::string& name) {
  std::size_t kept = name.size();
  for (std::size_t dropped = 0; dropped < kReplacedCharacters; ++dropped) {
    if (kept == 0) return name + "+.dxf";
    // One byte back, then past UTF-8 continuation bytes to the lead byte, so no character is
    // split.
    --kept;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  }
  return name.substr(0, kept) + "+.dxf";
}

std::string optimise_dxf(std::istream& input, const std::string& file_name) {
  const std::vector<std::string> lines = read_all_lines(input, file_name);
  LineEntities entities = scan_line_entities(lines);
  // Only the segments move; name_lines keeps file order, which text_with_segments needs to pair
  // them by index.
  order_segments(entities.segments);
  return text_with_segments(lines, entities, entities.segments);
}

}  // namespace dxf

#include "jobs/dxf_line_entities.h"

#include <array>
#include <optional>
#include <string_view>

#include "app/number_text.h"
#include "jobs/dxf_optimiser.h"
#include "jobs/dxf_reader.h"
#include "vcl/sysutils.h"

namespace dxf {

namespace {

constexpr std::string_view kEntityName = "LINE";

// The four groups in slot order, with the only form of code line the optimiser accepts: one
// space and the code.
enum Coordinate : std::size_t { kStartX, kStartY, kEndX, kEndY, kCoordinates };
constexpr std::array<std::string_view, kCoordinates> kCodes = {" 10", " 20", " 11", " 21"};

// The group whose code line `line` is, if any.
std::optional<Coordinate> coordinate_of(const std::string& line) {
  if (line.size() != 3 || line[0] != ' ') return std::nullopt;  // most lines, at once
  for (std::size_t g = 0; g < kCoordinates; ++g) {
    if (line == kCodes[g]) return static_cast<Coordinate>(g);
  }
  return std::nullopt;
}

double value_of(const LineSegment& segment, Coordinate coordinate) {
  switch (coordinate) {
    case kStartX:
      return segment.x1;
    case kStartY:
      return segment.y1;
    case kEndX:
      return segment.x2;
    case kEndY:
    case kCoordinates:
      break;
  }
  return segment.y2;
}

// The group scan of the entity named at `name_line`: calls on_code(line, coordinate) for every code
// line it takes, and answers its last line.
template <class OnCode>
std::size_t scan_entity(const std::vector<std::string>& lines, std::size_t name_line,
                        OnCode on_code) {
  std::size_t line = name_line + 1;
  if (line == lines.size()) return name_line;  // the file ends with the name
  while (lines[line] != end_marker && line + 1 < lines.size()) {
    ++line;
    if (const std::optional<Coordinate> coordinate = coordinate_of(lines[line])) {
      on_code(line, *coordinate);
    }
  }
  return line;
}

// The value slots and their values, converted once per new text.
class ValueSlots {
 public:
  void fill(Coordinate coordinate, const std::string& text) {
    texts_[coordinate] = text;
    fresh_[coordinate] = false;
  }
  double value(Coordinate coordinate) {
    if (!fresh_[coordinate]) {
      values_[coordinate] = dot_tolerant_value(texts_[coordinate]);
      fresh_[coordinate] = true;
    }
    return values_[coordinate];
  }

 private:
  std::array<std::string, kCoordinates> texts_{};
  std::array<double, kCoordinates> values_{};
  std::array<bool, kCoordinates> fresh_{};
};

void append_line(std::string& text, std::string_view line) {
  text.append(line);
  text.append("\r\n");
}

}  // namespace

LineEntities scan_line_entities(const std::vector<std::string>& lines) {
  LineEntities entities;
  ValueSlots slots;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines[line] != kEntityName) continue;
    const std::size_t end = scan_entity(lines, line, [&](std::size_t code, Coordinate coordinate) {
      if (code + 1 < lines.size()) slots.fill(coordinate, lines[code + 1]);
    });
    entities.name_lines.push_back(line);
    entities.segments.push_back(LineSegment{slots.value(kStartX), slots.value(kStartY),
                                            slots.value(kEndX), slots.value(kEndY)});
    line = end;
  }
  return entities;
}

std::string text_with_segments(const std::vector<std::string>& lines, const LineEntities& entities,
                               const std::vector<LineSegment>& segments) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size + size / 4);
  std::size_t next = 0;  // the first line not written yet
  const auto write_before = [&](std::size_t stop) {
    for (; next < stop; ++next) append_line(text, lines[next]);
  };
  for (std::size_t m = 0; m < entities.name_lines.size(); ++m) {
    const std::size_t name_line = entities.name_lines[m];
    write_before(name_line);
    const LineSegment& segment = segments[m];
    const std::size_t end =
        scan_entity(lines, name_line, [&](std::size_t code, Coordinate coordinate) {
          write_before(code + 1);
          if (code + 1 == lines.size()) return;
          append_line(text, comma_to_dot(vcl::FloatToStr(value_of(segment, coordinate))));
          const std::string& old_value = lines[code + 1];
          if (old_value != end_marker && !coordinate_of(old_value)) ++next;
        });
    write_before(end + 1);
  }
  write_before(lines.size());
  return text;
}

}  // namespace dxf

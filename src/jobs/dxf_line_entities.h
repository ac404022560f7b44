// The LINE entities of a DXF file as the line optimiser reads and rewrites them: the group scan
// that finds their coordinates, and the copy of the file with new coordinates.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "jobs/dxf_line_order.h"

namespace dxf {

// The LINE entities of a file's lines (numbered from 0), in file order.
struct LineEntities {
  // Per entity: the line that reads "LINE".
  std::vector<std::size_t> name_lines;
  // Per entity: its coordinates, in mm.
  std::vector<LineSegment> segments;
};

// Finds the LINE entities and their coordinates. An entity starts at a line that reads exactly
// "LINE" outside the group scan of the entity before (as the DXF jobs read it: a layer named
// LINE starts no entity). Its group scan begins at the next line,
// which is tested only for the end marker "  0", and goes on one line at a time, every line
// examined, until it has taken the end marker or the file's last line; a line that reads exactly
// " 10", " 20", " 11" or " 21" puts the line after it into that group's value slot. Slots keep
// their text from one entity to the next. At each entity's end its four slots go through the
// dot-tolerant conversion (10, 20: start; 11, 21: end). Raises EConvertError for a slot that does
// not convert, an empty one included.
LineEntities scan_line_entities(const std::vector<std::string>& lines);

// The file's text with CR LF line ends and the coordinates of `segments` (one per entity, in
// entity order) in the entities' places: within an entity, each code line that the group scan
// took is followed by its new value (FloatToStr through comma_to_dot: 12.5, 10, -0.25) in place
// of the value line after it; a value line that
// the scan also took as a code or as the end marker stays. Every other line is copied unchanged.
// So the m-th entity always carries segment m.
std::string text_with_segments(const std::vector<std::string>& lines, const LineEntities& entities,
                               const std::vector<LineSegment>& segments);

}  // namespace dxf

// The DXF line optimiser without its window: reorders the LINE entities of a DXF text so that
// the idle travel between them gets shorter, and gives the text of the new file.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace dxf {

// All lines of the stream, as LineReader (dxf_line_reader.h) reads them; `file_name` names the
// input in messages. Raises vcl::EInOutError when the stream has failed or fails.
std::vector<std::string> read_all_lines(std::istream& input, const std::string& file_name);

// A copy of `text` with every "," replaced by "."; the mirror of dot_to_comma.
std::string comma_to_dot(const std::string& text);

// The name of the optimiser's output for the input `name`: the name without its last four
// characters, followed by "+.dxf" (part.dxf -> part+.dxf); a name of fewer than four characters
// is followed by "+.dxf" whole. Characters are counted in UTF-8.
std::string optimised_file_name(const std::string& name);

// Reads the DXF text to its end (read_all_lines), puts its LINE entities into the order of
// order_segments (dxf_line_order.h) and answers the text of the output file: the input's lines
// with CR LF ends, every LINE entity in its place with the coordinates of the segment in that
// place (text_with_segments, dxf_line_entities.h). Raises vcl::EConvertError for a coordinate
// that does not convert and vcl::EInOutError when the stream fails; nothing is answered then.
std::string optimise_dxf(std::istream& input, const std::string& file_name);

}  // namespace dxf

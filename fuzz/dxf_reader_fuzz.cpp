// Fuzz target of the DXF reader: the input read as DXF with the 2D job's and the drilling job's
// entity tables, every slot of each entity's groups converted (a conversion error is a valid
// outcome), and read as lines, which must give back the input between its line ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "jobs/dxf_line_reader.h"
#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"
#include "vcl/system.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void read_entities(const std::string& text, std::span<const dxf::EntityKind> kinds) {
  std::istringstream in(text);
  dxf::Reader reader(in, "fuzz.dxf", kinds);
  while (std::optional<std::size_t> place = reader.next()) {
    require(*place < kinds.size());
    for (const dxf::Group& group : kinds[*place].groups) {
      require(reader.text(group.slot).find('\n') == std::string::npos);
      try {
        reader.value(group.slot);
      } catch (const vcl::Exception&) {
        // a slot that is no number: the caller's conversion error
      }
    }
  }
  require(!reader.next());
}

// Every line is the input's text up to a LF, a CR LF or the end of the input.
void read_lines(const std::string& text) {
  std::istringstream in(text);
  dxf::LineReader reader(in, "fuzz.dxf");
  const std::string_view input = text;
  std::size_t at = 0;
  while (std::optional<std::string_view> line = reader.next()) {
    require(input.substr(at, line->size()) == *line);
    at += line->size();
    if (input.substr(at, 2) == "\r\n") {
      at += 2;
    } else if (input.substr(at, 1) == "\n") {
      require(!line->ends_with('\r'));
      at += 1;
    } else {
      require(at == input.size());
    }
  }
  require(at == input.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  read_entities(text, dxf::job_2d::kinds);
  read_entities(text, dxf::drilling::kinds);
  read_lines(text);
  return 0;
}

// The line reading of DXF files: line ends, empty lines, read errors.
#include "jobs/dxf_line_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "error_text.h"
#include "failing_streambuf.h"
#include "vcl/system.h"

namespace {

// Drains a reader through next() and checks two rules on the way, so that they hold for every row
// of the table: line_number() equals the count of lines handed out, and one more call after the
// end gives nothing again. Each view is copied into a string before the next line is asked for.
std::vector<std::string> read_lines(const std::string& text) {
  std::istringstream in(text);
  dxf::LineReader reader(in, "test.dxf");
  std::vector<std::string> lines;
  while (std::optional<std::string_view> line = reader.next()) lines.emplace_back(*line);
  EXPECT_EQ(reader.line_number(), lines.size());
  EXPECT_FALSE(reader.next()) << "the end is reported again";
  return lines;
}

struct LineCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

// A CR is dropped only as the one character before an LF: "LINE\r\r\n" loses its second CR and
// keeps the first, and "LINE\r" at the end of the input keeps its CR. The NUL row passes explicit
// lengths, because a plain literal would stop at the NUL.
const LineCase kLineCases[] = {
    {"LF ends a line", "LINE\n 10\n", {"LINE", " 10"}},
    {"CR LF ends a line", "LINE\r\n 10\r\n", {"LINE", " 10"}},
    {"LF and CR LF mixed", "LINE\r\n 10\n1\r\n", {"LINE", " 10", "1"}},
    {"a lone CR is part of the line", "LI\rNE\n", {"LI\rNE"}},
    {"a CR at the end of the input is part of the line", "LINE\r", {"LINE\r"}},
    {"only the CR before the LF is the line end", "LINE\r\r\n", {"LINE\r"}},
    {"the last line needs no end", "LINE\n 10", {"LINE", " 10"}},
    {"empty lines are lines", "\n\r\n\n", {"", "", ""}},
    {"an empty input has no line", "", {}},
    {"a line end alone is one empty line", "\n", {""}},
    {"spaces are kept", "  0 \n\t1\n", {"  0 ", "\t1"}},
    {"a NUL is a character", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
};

TEST(DxfLineReader, LineEnds) {
  for (const LineCase& test : kLineCases) {
    EXPECT_EQ(read_lines(test.text), test.lines) << test.what;
  }
}

TEST(DxfLineReader, ReadErrorNamesFileAndLine) {
  // The buffer hands out its two lines and then fails, where a plain string stream would report
  // its end.
  FailingStreambuf buffer("LINE\n 10\n");
  std::istream in(&buffer);
  dxf::LineReader reader(in, "part.dxf");
  EXPECT_EQ(reader.next(), "LINE");
  EXPECT_EQ(reader.next(), " 10");
  EXPECT_EQ(error_text<vcl::EInOutError>([&] { reader.next(); }), "part.dxf: read error at line 3");
  EXPECT_FALSE(reader.next()) << "nothing is read after the error";
}

TEST(DxfLineReader, StreamThatFailedToOpenIsAnError) {
  // Opening a missing path sets failbit without throwing, so the reader's constructor has to test
  // the stream; the error comes before any next().
  std::ifstream in("/nonexistent-folder/part.dxf", std::ios::binary);
  EXPECT_THROW(dxf::LineReader(in, "part.dxf"), vcl::EInOutError);
}

}  // namespace

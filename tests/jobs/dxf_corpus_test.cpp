// The DXF reader over the real DXF files of the shared corpus: every file reads to its end with
// every entity table, and its lines are the file's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "jobs/dxf_line_reader.h"
#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"
#include "vcl/system.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads a file with one table to its end, converting every slot that each entity's kind uses.
// Answers the number of entities found.
int read_to_end(const fs::path& file, std::span<const dxf::EntityKind> kinds) {
  std::ifstream in(file, std::ios::binary);
  dxf::Reader reader(in, file.string(), kinds);
  int entities = 0;
  while (std::optional<std::size_t> place = reader.next()) {
    ++entities;
    for (const dxf::Group& group : kinds[*place].groups) {
      try {
        reader.value(group.slot);
      } catch (const vcl::EConvertError&) {
        // a value that is no number is the caller's error, not the reader's
      }
    }
  }
  EXPECT_TRUE(in.eof()) << "stopped before the end";
  return entities;
}

TEST(DxfCorpus, EveryFileReadsToItsEndWithEveryTable) {
  const fs::path folder = fs::path(ZEL_CORPUS_DIR) / "dxf";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  const std::span<const dxf::EntityKind> tables[] = {
      dxf::job_2d::kinds, dxf::job_3d::kinds, dxf::drilling::kinds, dxf::preview::extents_kinds,
      dxf::preview::drawing_kinds};
  int lines = 0;
  int points = 0;
  for (const fs::path& file : corpus_files(folder)) {
    SCOPED_TRACE(file.filename().string());
    std::vector<int> found;
    for (std::span<const dxf::EntityKind> kinds : tables) {
      EXPECT_NO_THROW(found.push_back(read_to_end(file, kinds)));
    }
    if (found.size() == std::size(tables)) {
      lines += found[1];
      points += found[2];
    }
  }
  // The corpus has LINE and POINT entities; a reader that found none would pass the loop above.
  EXPECT_GT(lines, 10000);
  EXPECT_GT(points, 1000);
}

// The lines of a file as split at LF alone, with a CR before the LF taken off.
std::vector<std::string> lines_split_at_lf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t length = end - start;
    if (length > 0 && text[end - 1] == '\r') --length;
    lines.push_back(text.substr(start, length));
    start = end + 1;
  }
  return lines;
}

TEST(DxfCorpus, LinesAreTheFilesLines) {
  const fs::path folder = fs::path(ZEL_CORPUS_DIR) / "dxf";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  for (const fs::path& file : corpus_files(folder)) {
    std::ifstream in(file, std::ios::binary);
    dxf::LineReader reader(in, file.string());
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = reader.next()) lines.emplace_back(*line);
    EXPECT_EQ(lines, lines_split_at_lf(file)) << file.filename();
  }
}

}  // namespace

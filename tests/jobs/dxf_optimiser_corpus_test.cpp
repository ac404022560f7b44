// The line optimiser over the real DXF files of the shared corpus: on every file with LINE
// entities whose coordinates convert, the output is byte for byte that of the literal scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "jobs/dxf_line_entities.h"
#include "jobs/dxf_optimiser.h"
#include "optimiser_reference.h"
#include "vcl/system.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DxfOptimiserCorpus, EveryLineDrawingMatchesTheLiteralScan) {
  const fs::path folder = fs::path(ZEL_CORPUS_DIR) / "dxf";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  int ordered = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = file_text(file);
    std::istringstream input(text);
    const std::vector<std::string> lines = dxf::read_all_lines(input, file.string());
    dxf::LineEntities entities;
    try {
      entities = dxf::scan_line_entities(lines);
    } catch (const vcl::EConvertError& error) {
      // A drawing whose codes the optimiser does not read; it gives no output at all.
      std::istringstream again(text);
      EXPECT_THROW(dxf::optimise_dxf(again, file.string()), vcl::EConvertError);
      continue;
    }
    if (entities.segments.empty()) continue;
    std::vector<dxf::LineSegment> reference = entities.segments;
    order_segments_reference(reference);
    std::istringstream again(text);
    EXPECT_EQ(dxf::optimise_dxf(again, file.string()),
              dxf::text_with_segments(lines, entities, reference));
    ++ordered;
  }
  EXPECT_GT(ordered, 0) << "no file of the corpus has LINE entities that convert";
}

}  // namespace

// The files of the shared corpus that the benchmarks run.
#pragma once

#include <string>

namespace bench {

// The largest file with `extension` (".dxf") in `folder` ("dxf") of the shared corpus, or ""
// when the corpus has none.
std::string largest_corpus_file(const std::string& folder, const std::string& extension);

}  // namespace bench

/*
 * Scans one corpus folder, without its subfolders, for the biggest file with a given extension; a
 * folder that cannot be opened gives an empty string.
 */
#include "corpus_files.h"

#include <cstdint>
#include <filesystem>

namespace bench {

std::string largest_corpus_file(const std::string& folder, const std::string& extension) {
  std::error_code error;
  std::string largest;
  std::uintmax_t largest_size = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZEL_CORPUS_DIR) / folder, error)) {
    if (entry.path().extension() != extension) continue;
    // Strictly greater: empty files are never chosen, and a tie keeps the first found.
    if (entry.file_size() > largest_size) {
      largest_size = entry.file_size();
      largest = entry.path().string();
    }
  }
  return largest;
}

}  // namespace bench

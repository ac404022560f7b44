// Test main of every test program: Qt runs headless, with a private runtime folder.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime_dir;  // made here, removed at the end
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    std::string dir = std::filesystem::temp_directory_path() / "zel-cnc-tests-XXXXXX";
    if (mkdtemp(dir.data()) != nullptr) {
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      runtime_dir = dir;
    }
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the program runs: C library numbers use "."
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  if (!runtime_dir.empty()) std::filesystem::remove_all(runtime_dir, ignored);
  return result;
}

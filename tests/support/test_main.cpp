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
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    std::string dir = std::filesystem::temp_directory_path() / "zel-cnc-tests-XXXXXX";
    if (mkdtemp(dir.data()) != nullptr) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the program runs: C library numbers use "."
  return RUN_ALL_TESTS();
}

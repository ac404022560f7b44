/*
 * Keeps at most one BenchProgram alive, held in a function-local static, and replaces it when a
 * benchmark asks for the other drive mode. Construction passes ini files for that mode to the
 * host, starts it, shows the main form and handles the first messages. After end_program the next
 * call of program() starts a new one.
 */
#include "bench_program.h"

#include <cstdio>
#include <stdexcept>

#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace bench {
namespace {

host::FolderFiles folder_files(Drive drive) {
  const bool step_dir = drive == Drive::StepDir;
  host::FolderFiles files;
  files.cfg_ini = host::sample_cfg_ini_with({{"st/dir", step_dir ? "1" : "0"}, {"gab", "0"}});
  files.lptdrv_ini = std::string("[sim]\nmode=") + (step_dir ? "stepdir" : "phase") + "\n";
  return files;
}

std::unique_ptr<BenchProgram>& running() {
  static std::unique_ptr<BenchProgram> program;
  return program;
}

}  // namespace

int PrintedDialogs::message_box(const std::string& text, const std::string& caption, int) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  return vcl::IDOK;
}

std::optional<std::string> PrintedDialogs::open_file(const std::string&, const std::string&) {
  return file_to_choose;
}

BenchProgram::BenchProgram(Drive drive) : drive_(drive), host_("zel-bench", folder_files(drive)) {
  host_.start_on_linux(counter_, dialogs_);
  // sim() dereferences both pointers unchecked, so a program that lacks either is refused here.
  if (host_.driver() == nullptr || host_.driver()->sim() == nullptr) {
    throw std::runtime_error("the port driver has no simulated machine");
  }
  Form1->Show();
  vcl::TTimer::MessageLoopStarted();  // the timers run as in the program's message loop
  for (int i = 0; i < 10; ++i) vcl::Application->ProcessMessages();
}

BenchProgram::~BenchProgram() = default;

BenchProgram& program(Drive drive) {
  std::unique_ptr<BenchProgram>& current = running();
  if (!current || current->drive() != drive) {
    // The old program must be gone first: make_unique alone would build the second while the first
    // still held the windows.
    current.reset();
    current = std::make_unique<BenchProgram>(drive);
  }
  return *current;
}

void end_program() {
  running().reset();
}

}  // namespace bench

#include "bench_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/program.h"
#include "driver/open_port_device.h"
#include "platform/platform.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace bench {
namespace {

// The settings page's design values; the drive mode as asked.
std::string cfg_ini(Drive drive) {
  return std::string("[SOME]\n") +
         "itx=400\nity=400\nitz=400\nx_gab=150\ny_gab=150\nz_gab=50\nly_x=0\nly_y=0\nly_z=0\n" +
         "st/dir=" + (drive == Drive::StepDir ? "1" : "0") +
         "\nkonech=0\nful_st=0\ngab=0\noff_move=0\n"
         "sp=1\nxstep=5\nystep=3\nzstep=9\nxdir=6\nydir=4\nzdir=2\n";
}

std::string lptdrv_ini(Drive drive) {
  return std::string("[sim]\nmode=") + (drive == Drive::StepDir ? "stepdir" : "phase") + "\n";
}

std::string make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern + "/";
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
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
  return std::nullopt;
}

BenchProgram::BenchProgram(Drive drive) : drive_(drive), folder_(make_temp_folder()) {
  write_file(folder_ + "cfg.ini", cfg_ini(drive));
  write_file(folder_ + "lptdrv.ini", lptdrv_ini(drive));
  os_ = std::make_unique<platform::LinuxPlatform>(
      counter_, folder_,
      [this](const std::string& name, std::uint32_t& error) -> std::unique_ptr<platform::Device> {
        auto port_driver = driver::open_port_device(name, folder_, counter_, error);
        driver_ = port_driver.get();
        return port_driver;
      });
  platform::set_current(os_.get());
  vcl::SetDialogResponder(&dialogs_);
  application_ = std::make_unique<vcl::TApplication>();
  vcl::Application = application_.get();
  create_program();
  if (driver_ == nullptr || driver_->sim() == nullptr) {
    throw std::runtime_error("the port driver has no simulated machine");
  }
  Form1->Show();
  vcl::TTimer::MessageLoopStarted();  // the timers run as in the program's message loop
  for (int i = 0; i < 10; ++i) vcl::Application->ProcessMessages();
}

BenchProgram::~BenchProgram() {
  destroy_program();
  application_.reset();
  vcl::Application = nullptr;
  vcl::SetDialogResponder(nullptr);
  platform::set_current(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

BenchProgram& program(Drive drive) {
  std::unique_ptr<BenchProgram>& current = running();
  if (!current || current->drive() != drive) {
    current.reset();
    current = std::make_unique<BenchProgram>(drive);
  }
  return *current;
}

void end_program() {
  running().reset();
}

}  // namespace bench

#include "harness/program_harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "vcl/extctrls.h"

namespace harness {

std::string sample_cfg_ini() {
  return read_file(ZEL_SOURCE_DIR "/config/cfg.ini");
}

namespace {

std::string make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zel-cnc-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern + "/";
}

}  // namespace

int ScriptedDialogs::message_box(const std::string& text, const std::string& caption, int flags) {
  messages.push_back({text, caption, flags});
  if (on_message) on_message(messages.back());
  if (answers.empty()) return vcl::IDOK;
  int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::open_file(const std::string&, const std::string&) {
  if (files.empty()) return std::nullopt;
  auto file = files.front();
  files.pop_front();
  return file;
}

// Passes every request to the driver and records the registers it reached.
class Program::RecordingDevice final : public platform::Device {
 public:
  RecordingDevice(std::unique_ptr<platform::Device> inner, Program& program)
      : inner_(std::move(inner)), program_(program) {}

  std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                        std::uint32_t out_size, std::uint32_t* bytes_returned) override {
    const bool write = code == platform::kWritePortsRequest;
    std::uint32_t error = inner_->control(code, buffer, in_size, out_size, bytes_returned);
    if (error == 0) {
      for (std::uint32_t i = 0; i + 1 < in_size; i += 2) {
        program_.record({write, buffer[i], buffer[i + 1]});
      }
    }
    return error;
  }

 private:
  std::unique_ptr<platform::Device> inner_;
  Program& program_;
};

Program::Program(ProgramOptions options) : Program(std::move(options), nullptr) {}

Program::Program(ProgramOptions options, const std::function<void(platform::FakePlatform&)>& script)
    : options_(std::move(options)),
      folder_(make_temp_folder()),
      counter_(options_.counter_frequency, options_.ticks_per_read) {
  if (options_.cfg_ini) write_file(folder_ + "cfg.ini", *options_.cfg_ini);
  if (options_.rez_ini) write_file(folder_ + "rez.ini", *options_.rez_ini);
  if (options_.lptdrv_ini) write_file(folder_ + "lptdrv.ini", *options_.lptdrv_ini);

  if (options_.fake_platform) {
    fake_ = std::make_unique<platform::FakePlatform>();
    fake_->set_program_folder(folder_);
    fake_->counter().set_frequency(options_.counter_frequency);
    fake_->counter().set_ticks_per_read(options_.ticks_per_read);
    if (script) script(*fake_);
    platform::set_current(fake_.get());
  } else {
    linux_ = std::make_unique<platform::LinuxPlatform>(
        counter_, folder_,
        [this](const std::string& name, std::uint32_t& error) -> std::unique_ptr<platform::Device> {
          auto port_driver = driver::open_port_device(name, folder_, counter_, error);
          if (!port_driver) return nullptr;
          driver_ = port_driver.get();
          return std::make_unique<RecordingDevice>(std::move(port_driver), *this);
        });
    platform::set_current(linux_.get());
  }
  vcl::SetDialogResponder(&dialogs_);
  vcl::TTimer::SetTicking(false);
  application_ = std::make_unique<vcl::TApplication>();
  vcl::Application = application_.get();
  create_program();
}

Program::~Program() {
  destroy_program();
  application_.reset();
  vcl::Application = nullptr;
  vcl::SetDialogResponder(nullptr);
  platform::set_current(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

driver::SimMachine& Program::sim() {
  driver::SimMachine* machine = driver_ != nullptr ? driver_->sim() : nullptr;
  if (machine == nullptr) {
    ADD_FAILURE() << "the program runs without a simulated machine";
    std::abort();
  }
  return *machine;
}

platform::FakePlatform& Program::fake() {
  if (!fake_) {
    ADD_FAILURE() << "the program runs on the simulated machine, not the fake platform";
    std::abort();
  }
  return *fake_;
}

bool Program::terminated() const {
  return vcl::Application->Terminated();
}

std::vector<std::uint8_t> Program::writes(std::uint8_t code) const {
  std::vector<std::uint8_t> values;
  for (const PortAccess& access : port_log_) {
    if (access.write && access.code == code) values.push_back(access.value);
  }
  return values;
}

std::size_t Program::reads(std::uint8_t code) const {
  std::size_t count = 0;
  for (const PortAccess& access : port_log_) count += !access.write && access.code == code;
  return count;
}

void Program::after_writes(std::size_t n, std::function<void()> action, std::uint8_t code) {
  watches_.push_back({code, n, std::move(action)});
}

void Program::post(std::function<void()> action) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [action = std::move(action)] { vcl::dispatch(action); },
      Qt::QueuedConnection);
}

void Program::record(const PortAccess& access) {
  port_log_.push_back(access);
  if (!access.write) return;
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (it->code == access.code && --it->remaining == 0) {
      post(std::move(it->action));
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace harness

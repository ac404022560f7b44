/*
 * Runs the whole program inside a test, either on the fake platform or on the simulated machine,
 * with scripted answers to its dialogs. On the simulated machine the driver is wrapped in a
 * recording device, which hands each record of a successful request to Program::record. That fills
 * the port log behind writes() and reads() and counts down the watches set by after_writes(). A
 * watch that is due posts its action to the event loop. On the fake platform no recording device
 * is installed, so this log stays empty.
 */
#include "harness/program_harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>

#include "vcl/extctrls.h"

namespace harness {

int ScriptedDialogs::message_box(const std::string& text, const std::string& caption, int flags) {
  messages.push_back({text, caption, flags});
  // The handler runs before the answers are looked at, so it can still queue the answer to this
  // very message. With none queued the box answers IDOK.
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
    // Recording waits for the driver's answer: a failed request leaves no entry, and after a read
    // the buffer holds the values that were read.
    if (error == 0) {
      // Records are pairs of code and value, so 4 bytes give the records at 0 and 2. An odd last
      // byte is not taken for a record.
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
      counter_(options_.counter_frequency, options_.ticks_per_read),
      host_("zel-cnc", {options_.cfg_ini, options_.rez_ini, options_.lptdrv_ini}) {
  vcl::TTimer::SetTicking(false);
  if (options_.fake_platform) {
    fake_ = std::make_unique<platform::FakePlatform>();
    fake_->set_program_folder(host_.folder());
    fake_->counter().set_frequency(options_.counter_frequency);
    fake_->counter().set_ticks_per_read(options_.ticks_per_read);
    // Runs after the option values are applied and before the program starts, so a script can
    // override them and can shape the start itself.
    if (script) script(*fake_);
    host_.start_on(*fake_, dialogs_);
  } else {
    host_.start_on_linux(counter_, dialogs_, [this](std::unique_ptr<driver::PortDriver> device) {
      return std::make_unique<RecordingDevice>(std::move(device), *this);
    });
  }
}

Program::~Program() = default;

driver::SimMachine& Program::sim() {
  driver::SimMachine* machine = host_.driver() != nullptr ? host_.driver()->sim() : nullptr;
  if (machine == nullptr) {
    // A reference has to be returned and there is nothing to refer to, so the test is reported as
    // failed and the process ends.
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

// Counts writes to this code from now on, not those already logged. The count is lowered before it
// is compared with 0, so n has to be at least 1. The action runs once.
void Program::after_writes(std::size_t n, std::function<void()> action, std::uint8_t code) {
  watches_.push_back({code, n, std::move(action)});
}

void Program::post(std::function<void()> action) {
  // Queued, so the action runs from the event loop after the current port access has returned, not
  // in the middle of it.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [action = std::move(action)] { vcl::dispatch(action); },
      Qt::QueuedConnection);
}

void Program::record(const PortAccess& access) {
  port_log_.push_back(access);
  if (!access.write) return;
  for (auto it = watches_.begin(); it != watches_.end();) {
    // Only a write to the watched code lowers the count. With n = 2 the first such write leaves 1
    // and the second reaches 0 and posts the action.
    if (it->code == access.code && --it->remaining == 0) {
      // Posting instead of calling also protects this loop, since an action that sets a new watch
      // would change watches_ while it is being walked.
      post(std::move(it->action));
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace harness

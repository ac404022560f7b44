// Starts the program as its main program does (the four windows, FormCreate) in a fresh
// temporary program folder, on a virtual counter, with scripted dialogs and the simulated
// machine behind the port driver's stand-in (or, on request, the fake platform). Tests then act
// as the operator does and read what the port received.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "driver/sim_machine.h"
#include "host/program_host.h"
#include "platform/counter.h"
#include "platform/fake_platform.h"
#include "vcl/dialogs.h"

namespace harness {

// Answers the program's modal dialogs from a script and records every message box.
class ScriptedDialogs final : public vcl::DialogResponder {
 public:
  struct Message {
    std::string text;
    std::string caption;
    int flags = 0;
  };

  int message_box(const std::string& text, const std::string& caption, int flags) override;
  std::optional<std::string> open_file(const std::string& filter,
                                       const std::string& initial_dir) override;

  std::vector<Message> messages;
  std::deque<int> answers;                         // next message-box answers; IDOK when empty
  std::deque<std::optional<std::string>> files;    // next open-file answers; cancel when empty
  std::function<void(const Message&)> on_message;  // runs while the box is "open"
};

// One register access the port received, in order.
struct PortAccess {
  bool write = false;
  std::uint8_t code = 0;  // port code: port number << 4 | register offset
  std::uint8_t value = 0;
};

using host::read_file;
using host::sample_cfg_ini;
using host::write_file;

struct ProgramOptions {
  std::optional<std::string> cfg_ini = sample_cfg_ini();  // nullopt: no "cfg.ini"
  std::optional<std::string> rez_ini;                     // nullopt: no "rez.ini"
  std::optional<std::string> lptdrv_ini;                  // nullopt: the driver's defaults
  bool fake_platform = false;  // run on FakePlatform instead of the simulated machine
  std::int64_t counter_frequency = 1'000'000;  // virtual ticks per second
  std::int64_t ticks_per_read = 1;             // virtual ticks each counter read advances
};

class Program {
 public:
  explicit Program(ProgramOptions options = {});
  // On the fake platform: `script` sets the fake's answers before the program starts.
  Program(ProgramOptions options, const std::function<void(platform::FakePlatform&)>& script);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TForm1& form() const { return *Form1; }
  MachineState& state() const { return Form1->state; }
  const std::string& folder() const { return host_.folder(); }
  ScriptedDialogs& dialogs() { return dialogs_; }
  // The counter the program reads (the fake's own on the fake platform).
  platform::VirtualCounter& counter() { return fake_ ? fake_->counter() : counter_; }
  // The simulated machine (the default platform only; fails the test when there is none).
  driver::SimMachine& sim();
  platform::FakePlatform& fake();
  bool terminated() const;

  // Every register access the driver served since the start or the last clear_port_log()
  // (the simulated machine only; on the fake platform ask fake() for its register log).
  const std::vector<PortAccess>& port_log() const { return port_log_; }
  void clear_port_log() { port_log_.clear(); }
  // The values written to one register (default: the data register of $378), in order.
  std::vector<std::uint8_t> writes(std::uint8_t code = 0x20) const;
  // Reads of one register.
  std::size_t reads(std::uint8_t code) const;
  // After the n-th further write to `code`, `action` runs at the next message dispatch, as an
  // operator's click arrives while the machine moves.
  void after_writes(std::size_t n, std::function<void()> action, std::uint8_t code = 0x20);

  // Runs `action` at the next message dispatch.
  static void post(std::function<void()> action);

 private:
  class RecordingDevice;
  void record(const PortAccess& access);

  ProgramOptions options_;
  ScriptedDialogs dialogs_;
  platform::VirtualCounter counter_;
  std::unique_ptr<platform::FakePlatform> fake_;
  std::vector<PortAccess> port_log_;
  struct WriteWatch {
    std::uint8_t code;
    std::size_t remaining;
    std::function<void()> action;
  };
  std::vector<WriteWatch> watches_;
  // Last: the program ends before the members it uses.
  host::ProgramHost host_;
};

}  // namespace harness

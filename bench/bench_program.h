// The program as its main program starts it, for benchmarks: the main window shown on the
// platform in use (offscreen when headless), the steady counter, and the simulated machine
// behind the whole request path (WritePort -> platform device -> port driver -> machine).
#pragma once

#include <memory>
#include <string>

#include "app/Unit1.h"
#include "driver/port_driver.h"
#include "host/program_host.h"
#include "platform/counter.h"
#include "vcl/dialogs.h"

namespace bench {

enum class Drive { LatchedPhase, StepDir };

// Answers every message box with OK and prints it, so that no dialog waits for an operator; the
// file dialog chooses `file_to_choose` (cancelled while it holds nothing).
class PrintedDialogs final : public vcl::DialogResponder {
 public:
  int message_box(const std::string& text, const std::string& caption, int flags) override;
  std::optional<std::string> open_file(const std::string& filter,
                                       const std::string& initial_dir) override;

  std::optional<std::string> file_to_choose;
};

// One running program in a temporary program folder with the sample cfg.ini (the drive mode as
// asked, the table-size watch off: a benchmark runs the axes far beyond the table) and an
// lptdrv.ini of the same drive mode.
class BenchProgram {
 public:
  explicit BenchProgram(Drive drive);
  ~BenchProgram();
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  Drive drive() const { return drive_; }
  TForm1& form() const { return *Form1; }
  driver::SimMachine& sim() const { return *host_.driver()->sim(); }
  platform::Platform& os() const { return *host_.linux_platform(); }

 private:
  Drive drive_;
  platform::SteadyCounter counter_;
  PrintedDialogs dialogs_;
  host::ProgramHost host_;  // last: the program ends before the members it uses
};

// The program in the drive mode asked for: the running one, or a new one in place of it (the
// windows exist once per process).
BenchProgram& program(Drive drive);
// Ends the running program.
void end_program();

// Steps per mm of every axis in the benchmark's settings.
inline constexpr double kStepsPerMm = 400;

}  // namespace bench

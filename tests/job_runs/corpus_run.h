// Runs of the shared corpus files: the program on a counter that ends every step delay at its
// first poll, the job speeds of such a run, a STOP that bounds a run after a number of
// data-register writes, and the checks of a clean end.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "job_run_fixture.h"
#include "views/stopyn.h"

namespace job_runs {

// The sample settings (400 steps per mm); every read of the counter advances it by a whole
// second, longer than any step period of the corpus speeds, so that each step delay ends at its
// first poll.
inline harness::ProgramOptions corpus_options() {
  harness::ProgramOptions options;
  options.ticks_per_read = 1'000'000;
  return options;
}

// Every job speed of the job tab at 2.
inline void set_corpus_speeds(TForm1& form) {
  for (vcl::TEdit* edit : {form.e_sped, form.e_sped2, form.e_sped_dow, form.e_sped_up}) {
    edit->SetText("2");
  }
}

// Some files make tens of millions of steps, and Gerber inch files (their coordinates taken as
// hundredths of a millimetre) hundreds of millions. A run is bounded at this many data-register
// writes (a million steps, a few seconds): a STOP, answered "НЕТ", ends it there.
inline constexpr std::size_t kWriteBound = 3'000'000;

// Arms the STOP of a run, and checks how the run ended.
class BoundedRun {
 public:
  explicit BoundedRun(harness::Program& program) : program_(program) {
    program.after_writes(kWriteBound, [this] {
      harness::Program::post([] { F_stop->Button2->Click(); });
      program_.form().b_stop2->Click();
      stopped_ = true;
      events_at_stop_ = events();
    });
  }

  // At most one message, from the default error report, with a text that `names_the_problem`
  // accepts; the job finished and the stop flag clear; no step lost. After a STOP: no message,
  // and no step after the one under way when the answer came.
  void expect_clean_end(const std::function<bool(const std::string&)>& names_the_problem) {
    const auto& messages = program_.dialogs().messages;
    ASSERT_LE(messages.size(), 1u);
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].caption, vcl::Application->Title());
      EXPECT_TRUE(names_the_problem(messages[0].text)) << messages[0].text;
    }
    EXPECT_EQ(program_.state().flags.job_running, 0);
    EXPECT_EQ(program_.state().flags.stop_flag, 0);
    for (driver::Axis axis : {driver::Axis::X, driver::Axis::Y, driver::Axis::Z}) {
      EXPECT_EQ(program_.sim().lost_steps(axis), 0);
    }
    if (stopped_) {
      EXPECT_LE(events() - events_at_stop_, 1u);
      EXPECT_TRUE(messages.empty());
    }
  }

 private:
  std::size_t events() { return program_.sim().events().size() + program_.sim().dropped_events(); }

  harness::Program& program_;
  bool stopped_ = false;
  std::size_t events_at_stop_ = 0;
};

}  // namespace job_runs

// Every DXF file of the shared corpus, run from the job tab on the simulated machine as a 2D
// drawing job, a 3D job, a drilling job and a preview: each ends, at the end of its file or with
// one clear message of the default error report, leaves the job finished and the motors off,
// and loses no step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "job_run_fixture.h"
#include "views/stopyn.h"

namespace job_runs {
namespace {

namespace fs = std::filesystem;

enum class Run { Drawing, Drawing3d, Drilling, Preview };

struct CorpusCase {
  std::string file;  // empty: no corpus folder
  Run run;
};

std::string run_name(Run run) {
  switch (run) {
    case Run::Drawing:
      return "Drawing";
    case Run::Drawing3d:
      return "Drawing3d";
    case Run::Drilling:
      return "Drilling";
    case Run::Preview:
      return "Preview";
  }
  return "";
}

const fs::path kCorpusFolder = fs::path(ZEL_CORPUS_DIR) / "dxf";

std::vector<CorpusCase> corpus_cases() {
  std::vector<std::string> files;
  if (fs::is_directory(kCorpusFolder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpusFolder)) {
      if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) files.push_back("");
  std::vector<CorpusCase> cases;
  for (const std::string& file : files) {
    for (Run run : {Run::Drawing, Run::Drawing3d, Run::Drilling, Run::Preview}) {
      cases.push_back({file, run});
    }
  }
  return cases;
}

std::string case_name(const testing::TestParamInfo<CorpusCase>& info) {
  std::string name = info.param.file.empty() ? "NoCorpus" : fs::path(info.param.file).stem();
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
  }
  return name + "_" + run_name(info.param.run);
}

// The sample settings (400 steps per mm); every read of the counter advances it by a whole
// second, longer than any step period of the design speeds, so that each step delay ends at its
// first poll.
harness::ProgramOptions corpus_options() {
  harness::ProgramOptions options;
  options.ticks_per_read = 1'000'000;
  return options;
}

// Some files make tens of millions of steps. A run is bounded at this many data-register writes
// (a million steps, a few seconds): a STOP, answered "НЕТ", ends it there.
constexpr std::size_t kWriteBound = 3'000'000;

class CorpusRun : public JobRun, public testing::WithParamInterface<CorpusCase> {
 protected:
  CorpusRun() : JobRun(corpus_options()) {
    for (vcl::TEdit* edit : {form().e_sped, form().e_sped2, form().e_sped_dow, form().e_sped_up}) {
      edit->SetText("2");
    }
  }
};

// The texts of the errors that a file may end a run with: a value that does not convert, a file
// that cannot be read.
bool names_the_problem(const std::string& text) {
  return text.find("is not a valid floating point value") != std::string::npos ||
         text.find("is not a valid integer value") != std::string::npos ||
         text.find("I/O error") != std::string::npos;
}

TEST_P(CorpusRun, EndsCleanly) {
  const CorpusCase& c = GetParam();
  if (c.file.empty()) GTEST_SKIP() << "no corpus folder " << kCorpusFolder;
  form().name_files->SetText((kCorpusFolder / c.file).string());
  bool stopped = false;
  std::size_t events_at_stop = 0;
  program.after_writes(kWriteBound, [&] {
    harness::Program::post([] { F_stop->Button2->Click(); });
    form().b_stop2->Click();
    stopped = true;
    events_at_stop = sim().events().size() + sim().dropped_events();
  });

  switch (c.run) {
    case Run::Drawing:
      start(form().B_risov);
      break;
    case Run::Drawing3d:
      form().CB_3d_dxf->SetChecked(true);
      start(form().B_risov);
      break;
    case Run::Drilling:
      drill();
      break;
    case Run::Preview:
      form().Call_V_render->Click();
      break;
  }

  ASSERT_LE(messages().size(), 1u);
  if (!messages().empty()) {
    EXPECT_EQ(messages()[0].caption, vcl::Application->Title());
    EXPECT_TRUE(names_the_problem(messages()[0].text)) << messages()[0].text;
  }
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_EQ(state().flags.stop_flag, 0);
  for (driver::Axis axis : {driver::Axis::X, driver::Axis::Y, driver::Axis::Z}) {
    EXPECT_EQ(sim().lost_steps(axis), 0);
  }
  if (stopped) {
    // The step under way when the answer came is made, and nothing after it.
    EXPECT_LE(sim().events().size() + sim().dropped_events() - events_at_stop, 1u);
    EXPECT_TRUE(messages().empty());
  }
  if (c.run == Run::Preview) {
    EXPECT_TRUE(data_writes().empty()) << "the preview moved the machine";
  } else {
    EXPECT_TRUE(motors_off());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRun, testing::ValuesIn(corpus_cases()), case_name);

}  // namespace
}  // namespace job_runs

// Every Gerber and Excellon file of the shared corpus, chosen on the "Gerber RS274-GBR" page (the
// aperture list and the preview come with the choice) and run as its job on the simulated
// machine, or previewed again with the idle moves: each ends, at the end of its file or with one
// clear message of the default error report, leaves the job finished and the motors off, and
// loses no step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_run.h"
#include "gerber_run.h"

namespace job_runs {
namespace {

namespace fs = std::filesystem;

enum class Run { Job, Preview };

struct CorpusCase {
  std::string file;  // relative to the corpus folder; empty: no corpus folder
  Run run;
};

const fs::path kCorpusFolder = fs::path(ZEL_CORPUS_DIR);

std::vector<CorpusCase> corpus_cases() {
  std::vector<std::string> files;
  for (const char* kind : {"gerber", "excellon"}) {
    const fs::path folder = kCorpusFolder / kind;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file())
        files.push_back((fs::path(kind) / entry.path().filename()).string());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) files.push_back("");
  std::vector<CorpusCase> cases;
  for (const std::string& file : files) {
    for (Run run : {Run::Job, Run::Preview}) cases.push_back({file, run});
  }
  return cases;
}

std::string case_name(const testing::TestParamInfo<CorpusCase>& info) {
  std::string name = info.param.file.empty() ? "NoCorpus" : fs::path(info.param.file).stem();
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
  }
  return name + (info.param.run == Run::Job ? "_Job" : "_Preview");
}

class GerberCorpusRun : public GerberRun, public testing::WithParamInterface<CorpusCase> {
 protected:
  GerberCorpusRun() : GerberRun(corpus_options()) { set_corpus_speeds(form()); }
};

// The texts of the errors that a run may end with: a file that cannot be read.
bool names_the_problem(const std::string& text) {
  return text.find("read error") != std::string::npos ||
         text.find("cannot be read") != std::string::npos;
}

TEST_P(GerberCorpusRun, EndsCleanly) {
  const CorpusCase& c = GetParam();
  if (c.file.empty()) GTEST_SKIP() << "no corpus folder " << kCorpusFolder;
  choose_path((kCorpusFolder / c.file).string());
  ASSERT_TRUE(messages().empty()) << messages()[0].text;
  EXPECT_TRUE(data_writes().empty()) << "the file choice moved the machine";
  const bool drill_file = form().B_drill->Visible();
  EXPECT_EQ(drill_file, c.file.starts_with("excellon"));

  BoundedRun bound(program);
  if (c.run == Run::Job) {
    drill_file ? drill() : draw();
  } else {
    form().CheckBox14->SetChecked(true);  // the preview again, with the idle moves
  }

  bound.expect_clean_end(names_the_problem);
  EXPECT_EQ(state().gerber.mode_gbr_job + state().gerber.mode_drl_job, 0);
  if (c.run == Run::Preview) {
    EXPECT_TRUE(data_writes().empty()) << "the preview moved the machine";
  } else {
    EXPECT_TRUE(motors_off());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, GerberCorpusRun, testing::ValuesIn(corpus_cases()), case_name);

}  // namespace
}  // namespace job_runs

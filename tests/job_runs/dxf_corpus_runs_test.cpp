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

#include "corpus_run.h"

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

class CorpusRun : public JobRun, public testing::WithParamInterface<CorpusCase> {
 protected:
  CorpusRun() : JobRun(corpus_options()) { set_corpus_speeds(form()); }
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
  BoundedRun bound(program);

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

  bound.expect_clean_end(names_the_problem);
  if (c.run == Run::Preview) {
    EXPECT_TRUE(data_writes().empty()) << "the preview moved the machine";
  } else {
    EXPECT_TRUE(motors_off());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRun, testing::ValuesIn(corpus_cases()), case_name);

}  // namespace
}  // namespace job_runs

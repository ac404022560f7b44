// Job runs from the "Gerber RS274-GBR" page: a Gerber or Excellon file written into the program
// folder and chosen through the file dialog, as the operator chooses it (the aperture list and
// the preview come with the choice).
#pragma once

#include <string>

#include "job_run_fixture.h"

namespace job_runs {

inline constexpr int kGerberPage = 1;  // PageControl2: "Gerber RS274-GBR"

class GerberRun : public JobRun {
 protected:
  explicit GerberRun(harness::ProgramOptions options = job_options()) : JobRun(std::move(options)) {
    form().PageControl2->SetActivePageIndex(kGerberPage);
  }

  // Writes a file into the program folder and chooses it with the page's file button.
  std::string choose(const std::string& text, const std::string& name = "board.gbr") {
    const std::string path = program.folder() + name;
    harness::write_file(path, text);
    choose_path(path);
    return path;
  }
  void choose_path(const std::string& path) {
    program.dialogs().files.push_back(path);
    form().BitBtn2->Click();
  }
};

}  // namespace job_runs

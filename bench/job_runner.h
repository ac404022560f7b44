// The job runner of zel-bench: one job, or one optimiser run, in a fresh program, started as an
// operator starts it.
//
//   zel-bench --job KIND FILE [--trace OUT.csv]   KIND: dxf, dxf3d, dxf-drill, gerber, excellon
//   zel-bench --optimise FILE
//
// The program runs in a new folder with the sample cfg.ini and no rez.ini (the job tab shows
// its design texts), on a virtual counter and the simulated machine in latched phase mode.
// Every message box is answered with OK and printed on stderr.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace bench {

// What one job did and cost.
struct JobFigures {
  std::int64_t steps = 0;  // motor steps the simulated machine made, all axes
  double seconds = 0;      // wall time of the start button's handler
  double idle_mb = 0;      // resident memory of the started program before the job
  double peak_mb = 0;      // the highest resident memory during the job
  // Gerber and Excellon jobs: width and height of the preview image at the file choice.
  std::optional<std::pair<int, int>> preview_image;
};

// Runs one job of `kind` (a KIND of --job) on `file` as the runner does; `trace` may name the
// trace file. Nothing when `kind` is no kind the runner knows.
std::optional<JobFigures> run_job(const std::string& kind, const std::string& file,
                                  const std::string& trace = "");

// Runs the command that the arguments give and answers its exit code; nothing when the
// arguments name no runner command (the benchmarks run then).
std::optional<int> run_job_command(int argc, char** argv);

}  // namespace bench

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

#include <optional>

namespace bench {

// Runs the command that the arguments give and answers its exit code; nothing when the
// arguments name no runner command (the benchmarks run then).
std::optional<int> run_job_command(int argc, char** argv);

}  // namespace bench

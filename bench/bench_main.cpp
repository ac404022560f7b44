// zel-bench: runs the benchmarks on the platform's application (set QT_QPA_PLATFORM=offscreen
// to run headless), then prints the summary tables and the goal lines; or, given a job runner
// command, runs that one job.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_program.h"
#include "bench_results.h"
#include "job_runner.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (const std::optional<int> code = bench::run_job_command(argc, argv)) return *code;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  bench::end_program();
  benchmark::Shutdown();
  bench::print_summary();
  return 0;
}

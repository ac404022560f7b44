// The 2D DXF job on the largest DXF drawing of the shared corpus, run by the job runner (virtual
// counter, simulated machine, the trace left out): the step rate the interpreter leaves to the
// step path, and the resident memory the job takes above the same program idle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_program.h"
#include "bench_results.h"
#include "corpus_files.h"
#include "job_runner.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

void dxf_job(benchmark::State& state) {
  const std::string file = largest_corpus_file("dxf", ".dxf");
  if (file.empty()) {
    state.SkipWithError("no DXF corpus at " ZEL_CORPUS_DIR);
    return;
  }
  end_program();  // the runner starts a program of its own
  for (auto _ : state) {
    const std::optional<JobFigures> figures = run_job("dxf", file);
    if (!figures || figures->seconds <= 0) {
      state.SkipWithError("the job did not run");
      return;
    }
    const JobRow& row = results().dxf_job.emplace(fs::path(file).filename().string(), *figures);
    state.counters["steps/s"] = row.steps_per_second();
    state.counters["MB"] = row.memory_above_idle_mb();
  }
}

BENCHMARK(dxf_job)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace bench

// The largest Gerber file of the shared corpus: its two-pass preview ("Просмотр" on the
// "Gerber RS274-GBR" page) at the preview window's design size, beside gerbv's PNG export of the
// same file at the same size (when gerbv is installed); and its drawing job run by the job
// runner (file choice, then "Рисовать") on the virtual counter, stopped after a fixed time, for
// the step rate that the interpreter leaves to the step path.
#include <benchmark/benchmark.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_program.h"
#include "bench_results.h"
#include "corpus_files.h"
#include "job_runner.h"
#include "views/video.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPreviewRuns = 10;
constexpr int kGerbvRuns = 5;
constexpr auto kJobTime = std::chrono::seconds(10);  // the STOP comes this long after the start

// The largest Gerber file of the corpus, or "" (with the benchmark skipped) without one.
std::string largest_board(benchmark::State& state) {
  std::string file = largest_corpus_file("gerber", ".gbr");
  if (file.empty()) state.SkipWithError("no Gerber corpus at " ZEL_CORPUS_DIR);
  return file;
}

struct Spread {
  double median = 0, fastest = 0, slowest = 0;
};

Spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// gerbv's PNG export of `file` at width x height, wall time of each run in ms; nothing when
// gerbv is not installed or fails.
std::optional<Spread> gerbv_export(const std::string& file, int width, int height,
                                   std::string& missing) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) {
    missing = "gerbv is not installed (make bench installs it as root)";
    return std::nullopt;
  }
  const fs::path output = fs::temp_directory_path() / "zel-bench-gerbv.png";
  const std::string command = "gerbv -x png -w " + std::to_string(width) + "x" +
                              std::to_string(height) + " -o '" + output.string() + "' '" + file +
                              "' >/dev/null 2>&1";
  std::vector<double> runs;
  for (int i = 0; i < kGerbvRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    runs.push_back(milliseconds_since(start));
    if (status != 0) {
      missing = "gerbv failed on the file";
      return std::nullopt;
    }
  }
  fs::remove(output);
  return spread_of(runs);
}

void gerber_preview(benchmark::State& state) {
  const std::string file = largest_board(state);
  if (file.empty()) return;
  TForm1& form = program(Drive::LatchedPhase).form();
  form.PageControl2->SetActivePageIndex(1);
  form.Edit15->SetText(file);
  Form2->Hide();
  Form2->Show();  // at its design size
  std::vector<double> runs;
  for (auto _ : state) {
    for (int i = 0; i < kPreviewRuns; ++i) {
      const auto start = std::chrono::steady_clock::now();
      form.Button10->Click();
      runs.push_back(milliseconds_since(start));
    }
  }
  GerberPreviewRow& row = results().gerber_preview.emplace();
  row.file = fs::path(file).filename().string();
  row.megabytes = static_cast<double>(fs::file_size(file)) / 1e6;
  row.width = Form2->Image1->Width();
  row.height = Form2->Image1->Height();
  const Spread preview = spread_of(runs);
  row.median_ms = preview.median;
  row.fastest_ms = preview.fastest;
  row.slowest_ms = preview.slowest;
  if (const std::optional<Spread> gerbv =
          gerbv_export(file, row.width, row.height, row.gerbv_missing)) {
    row.gerbv_median_ms = gerbv->median;
    row.gerbv_fastest_ms = gerbv->fastest;
    row.gerbv_slowest_ms = gerbv->slowest;
  }
  state.counters["ms"] = row.median_ms;
  state.counters["ms/MB"] = row.median_ms / row.megabytes;
}

void gerber_job(benchmark::State& state) {
  const std::string file = largest_board(state);
  if (file.empty()) return;
  end_program();  // the runner starts a program of its own
  for (auto _ : state) {
    // The STOP: the job loop and the moves end at the stop flag, as after "НЕТ".
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { Form1->state.flags.stop_flag = 1; });
    stop.start(kJobTime);
    const std::optional<JobFigures> figures = run_job("gerber", file);
    if (!figures || figures->seconds <= 0) {
      state.SkipWithError("the job did not run");
      return;
    }
    const JobRow& row = results().gerber_job.emplace(fs::path(file).filename().string(), *figures);
    state.counters["steps/s"] = row.steps_per_second();
  }
}

BENCHMARK(gerber_preview)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gerber_job)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace bench

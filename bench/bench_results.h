// Figures the benchmarks gather, and the summary that ends the run: the two tables and one line
// per goal.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "job_runner.h"

namespace bench {

// Lateness of steps against their due times, in ns (early steps count as negative).
struct Lateness {
  std::int64_t steps = 0;
  double median_ns = 0;
  double p99_ns = 0;
  double p999_ns = 0;
  double max_ns = 0;
  std::int64_t late_steps = 0;  // later than kLateStepNs
};
Lateness lateness_of(std::vector<std::int64_t> lateness_ns);

// The display ticks of the jog: the longest single piece of a tick's work (its handler, or
// one of the repaints and trace lines it left to the dispatch), and the longest whole tick,
// all its pieces added up, in us.
struct DisplayTick {
  int ticks = 0;
  double longest_piece_us = 0;
  double longest_whole_us = 0;
};

struct StepRate {
  double steps_per_second = 0;
  double ns_per_step = 0;
};

// The line optimiser's order of one drawing: the tour and the literal scan, in seconds, and
// whether both gave the same order bit for bit.
struct OptimiserRow {
  std::optional<double> fast_s;
  std::optional<double> reference_s;
  std::optional<bool> identical;
};

// A job of the job runner on the corpus's largest file of its kind.
struct JobRow {
  std::string file;
  JobFigures figures;
  double steps_per_second() const { return static_cast<double>(figures.steps) / figures.seconds; }
  double memory_above_idle_mb() const { return figures.peak_mb - figures.idle_mb; }
};

// The two-pass Gerber preview of one file at the preview window's design size, in ms per run
// (median and range of the runs), beside gerbv's PNG export of the same file at the same size.
struct GerberPreviewRow {
  std::string file;
  double megabytes = 0;  // the file's size, 10^6 bytes
  int width = 0, height = 0;
  double median_ms = 0, fastest_ms = 0, slowest_ms = 0;
  std::optional<double> gerbv_median_ms, gerbv_fastest_ms, gerbv_slowest_ms;
  std::string gerbv_missing;  // why there is no comparison
};

struct Results {
  std::map<std::string, StepRate> step_rate;  // by drive mode
  std::optional<double> process_messages_ns;
  std::map<std::string, Lateness> lateness;  // by workload
  std::optional<DisplayTick> display_tick;
  std::map<int, OptimiserRow> optimiser;    // by count of LINE entities
  std::optional<double> optimiser_whole_s;  // read, order, write
  int optimiser_whole_entities = 0;
  std::optional<JobRow> dxf_job;  // the 2D job of the largest drawing
  std::optional<GerberPreviewRow> gerber_preview;
  std::optional<JobRow> gerber_job;  // the largest board, stopped after a fixed time
};

Results& results();

// Prints both tables and the goal lines.
void print_summary();

inline constexpr double kStepRateGoal = 200'000;  // steps per second, latched phase mode
inline constexpr int kLatenessPeriodUs = 50;
inline constexpr std::int64_t kLateStepNs = 1'000;
inline constexpr double kLateStepsRatioGoal = 1.5;  // workload's late steps / bare loop's
inline constexpr double kDisplayTickGoalUs = 40;
inline constexpr double kOptimiserSpeedupGoal = 100;  // literal scan time / tour time
inline constexpr int kOptimiserSpeedupEntities = 50'000;
inline constexpr double kOptimiserWholeGoal = 1;  // s for the whole run
inline constexpr int kOptimiserWholeEntities = 100'000;
inline constexpr double kDxfJobRateGoal = 200'000;     // steps per second
inline constexpr double kDxfJobMemoryGoal = 5;         // MB above the program idle
inline constexpr double kGerberJobRateGoal = 200'000;  // steps per second

inline const char* const kLatchedPhase = "latched phase";
inline const char* const kStepDir = "Step/Dir";
inline const char* const kJogWorkload = "jog";
inline const char* const kMoveWorkload = "move";
inline const char* const kBareLoop = "bare loop";

}  // namespace bench

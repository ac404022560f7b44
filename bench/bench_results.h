// Figures the benchmarks gather, and the summary that ends the run: the two tables and one line
// per goal.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Deviation of step intervals from their period, in ns (absolute values).
struct Deviation {
  double median_ns = 0;
  double p99_ns = 0;
  double max_ns = 0;
};

// Appends the intervals between consecutive time stamps.
void append_intervals(const std::vector<std::int64_t>& stamps_ns, std::vector<std::int64_t>& out);
// The deviations of the intervals from `period_ns`.
Deviation deviation_from(const std::vector<std::int64_t>& intervals_ns, std::int64_t period_ns);

struct StepRate {
  double steps_per_second = 0;
  double ns_per_step = 0;
};

struct TimingRow {
  std::optional<Deviation> step_loop;
  std::optional<Deviation> bare_wait;
};

// The line optimiser's order of one drawing: the tour and the literal scan, in seconds, and
// whether both gave the same order bit for bit.
struct OptimiserRow {
  std::optional<double> fast_s;
  std::optional<double> reference_s;
  std::optional<bool> identical;
};

// The 2D DXF job on the corpus's largest drawing.
struct DxfJobRow {
  std::string file;
  std::int64_t steps = 0;
  double steps_per_second = 0;
  double memory_above_idle_mb = 0;
};

struct Results {
  std::map<std::string, StepRate> step_rate;  // by drive mode
  std::optional<double> process_messages_ns;
  std::map<int, TimingRow> timing;          // by period in us
  std::map<int, OptimiserRow> optimiser;    // by count of LINE entities
  std::optional<double> optimiser_whole_s;  // read, order, write
  int optimiser_whole_entities = 0;
  std::optional<DxfJobRow> dxf_job;
};

Results& results();

// Prints both tables and the goal lines.
void print_summary();

inline constexpr double kStepRateGoal = 200'000;  // steps per second, latched phase mode
inline constexpr double kTimingRatioGoal = 1.5;   // step loop p99 / bare loop p99
inline constexpr int kGoalPeriodUs = 50;
inline constexpr double kOptimiserSpeedupGoal = 100;  // literal scan time / tour time
inline constexpr int kOptimiserSpeedupEntities = 50'000;
inline constexpr double kOptimiserWholeGoal = 1;  // s for the whole run
inline constexpr int kOptimiserWholeEntities = 100'000;
inline constexpr double kDxfJobRateGoal = 200'000;  // steps per second
inline constexpr double kDxfJobMemoryGoal = 5;      // MB above the program idle

inline const char* const kLatchedPhase = "latched phase";
inline const char* const kStepDir = "Step/Dir";

}  // namespace bench

#include "bench_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

double percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void print_row(const char* period, const char* loop, const std::optional<Deviation>& d,
               const std::string& ratio) {
  if (!d) {
    std::printf("  %-8s  %-9s  %9s  %9s  %9s\n", period, loop, "-", "-", "-");
    return;
  }
  std::printf("  %-8s  %-9s  %9.0f  %9.0f  %9.0f%s%s\n", period, loop, d->median_ns, d->p99_ns,
              d->max_ns, ratio.empty() ? "" : "  ", ratio.c_str());
}

std::optional<double> speedup(const OptimiserRow& row) {
  if (!row.fast_s || !row.reference_s || *row.fast_s <= 0) return std::nullopt;
  return *row.reference_s / *row.fast_s;
}

void print_optimiser(const Results& r) {
  if (r.optimiser.empty() && !r.optimiser_whole_s) return;
  std::printf("\nDXF line optimiser: order of random LINE entities (s)\n");
  std::printf("  %-8s  %10s  %10s  %8s  %s\n", "entities", "tour", "literal", "speedup",
              "same order");
  for (const auto& [count, row] : r.optimiser) {
    char fast[32] = "-";
    char reference[32] = "-";
    char ratio[32] = "-";
    if (row.fast_s) std::snprintf(fast, sizeof fast, "%.4f", *row.fast_s);
    if (row.reference_s) std::snprintf(reference, sizeof reference, "%.4f", *row.reference_s);
    if (const std::optional<double> s = speedup(row))
      std::snprintf(ratio, sizeof ratio, "%.0f", *s);
    const char* same = !row.identical ? "-" : *row.identical ? "yes" : "NO";
    std::printf("  %-8d  %10s  %10s  %8s  %s\n", count, fast, reference, ratio, same);
  }
  if (r.optimiser_whole_s) {
    std::printf("  whole run of %d entities (read, order, write): %.3f s\n",
                r.optimiser_whole_entities, *r.optimiser_whole_s);
  }
}

// Step loop p99 over bare wait p99; the bare p99 counts as at least 1 ns.
std::optional<double> p99_ratio(const TimingRow& row) {
  if (!row.step_loop || !row.bare_wait) return std::nullopt;
  return row.step_loop->p99_ns / std::max(1.0, row.bare_wait->p99_ns);
}

}  // namespace

void append_intervals(const std::vector<std::int64_t>& stamps_ns, std::vector<std::int64_t>& out) {
  for (std::size_t i = 1; i < stamps_ns.size(); ++i) out.push_back(stamps_ns[i] - stamps_ns[i - 1]);
}

Deviation deviation_from(const std::vector<std::int64_t>& intervals_ns, std::int64_t period_ns) {
  std::vector<double> deviations;
  deviations.reserve(intervals_ns.size());
  for (std::int64_t interval : intervals_ns) {
    deviations.push_back(static_cast<double>(std::llabs(interval - period_ns)));
  }
  std::sort(deviations.begin(), deviations.end());
  Deviation d;
  d.median_ns = percentile(deviations, 0.5);
  d.p99_ns = percentile(deviations, 0.99);
  d.max_ns = deviations.empty() ? 0 : deviations.back();
  return d;
}

Results& results() {
  static Results figures;
  return figures;
}

void print_summary() {
  const Results& r = results();
  std::printf("\nStep rate: lpt_out of 200000 steps at a negative speed value\n");
  std::printf("  %-14s  %10s  %8s\n", "drive mode", "steps/s", "ns/step");
  for (const char* mode : {kLatchedPhase, kStepDir}) {
    const auto rate = r.step_rate.find(mode);
    if (rate == r.step_rate.end()) continue;
    std::printf("  %-14s  %10.0f  %8.0f\n", mode, rate->second.steps_per_second,
                rate->second.ns_per_step);
  }
  if (r.process_messages_ns) {
    std::printf("  %-14s  %10s  %8.0f  (one bare Application->ProcessMessages())\n", "dispatch", "",
                *r.process_messages_ns);
  }

  std::printf("\nStep timing: deviation of each step interval from its period (ns)\n");
  std::printf("  %-8s  %-9s  %9s  %9s  %9s  %s\n", "period", "loop", "median", "p99", "max",
              "p99 / bare p99");
  for (auto row = r.timing.rbegin(); row != r.timing.rend(); ++row) {
    const std::string period = std::to_string(row->first) + " us";
    const std::optional<double> ratio = p99_ratio(row->second);
    char ratio_text[32] = "";
    if (ratio) std::snprintf(ratio_text, sizeof ratio_text, "%.2f", *ratio);
    print_row(period.c_str(), "step loop", row->second.step_loop, ratio_text);
    print_row("", "bare wait", row->second.bare_wait, "");
  }

  print_optimiser(r);
  if (r.dxf_job) {
    std::printf("\nDXF job: %s as a 2D job on the virtual counter\n", r.dxf_job->file.c_str());
    std::printf("  %lld steps, %.0f steps/s, %.1f MB above the program idle\n",
                static_cast<long long>(r.dxf_job->steps), r.dxf_job->steps_per_second,
                r.dxf_job->memory_above_idle_mb);
  }

  std::printf("\n");
  const auto phase = r.step_rate.find(kLatchedPhase);
  if (phase != r.step_rate.end()) {
    std::printf("goal step-rate: %.0f steps/s (goal %.0f)\n", phase->second.steps_per_second,
                kStepRateGoal);
  }
  const auto goal_row = r.timing.find(kGoalPeriodUs);
  if (goal_row != r.timing.end()) {
    if (const std::optional<double> ratio = p99_ratio(goal_row->second)) {
      std::printf("goal timing-p99-ratio: %.2f at %dus (goal %.1f)\n", *ratio, kGoalPeriodUs,
                  kTimingRatioGoal);
    }
  }
  const auto optimiser_row = r.optimiser.find(kOptimiserSpeedupEntities);
  if (optimiser_row != r.optimiser.end()) {
    if (const std::optional<double> s = speedup(optimiser_row->second)) {
      std::printf("goal optimiser-speedup: %.0f at %d (goal %.0f)\n", *s, kOptimiserSpeedupEntities,
                  kOptimiserSpeedupGoal);
    }
  }
  if (r.optimiser_whole_s) {
    std::printf("goal optimiser-100k: %.3f s (goal %.0f)\n", *r.optimiser_whole_s,
                kOptimiserWholeGoal);
  }
  if (r.dxf_job) {
    std::printf("goal dxf-job-rate: %.0f steps/s (goal %.0f)\n", r.dxf_job->steps_per_second,
                kDxfJobRateGoal);
    std::printf("goal dxf-job-memory: %.1f MB (goal %.0f)\n", r.dxf_job->memory_above_idle_mb,
                kDxfJobMemoryGoal);
  }
}

}  // namespace bench

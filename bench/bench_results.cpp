/*
 * Reduces raw lateness samples to percentiles and prints the figures that the benchmarks left in
 * one shared Results object. Benchmarks fill results() as they run; print_summary reads it
 * afterwards and changes nothing. A figure that was not gathered is an empty optional or a missing
 * map key, so its row or goal line is left out or its cell shows a dash. Goal lines put the
 * measured value beside the goal and leave the verdict to the reader.
 */
#include "bench_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

// Nearest-rank percentile of values in ascending order: the rank is fraction times count, rounded
// up and counted from 1, so the result is a measured value and not an interpolation. With 10
// values, 0.99 gives rank 10, index 9, and 0.5 gives rank 5, index 4, the lower of the two middle
// values.
double percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  // Rank 0 is handled apart because the unsigned rank - 1 would wrap round and the min would then
  // pick the largest value.
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void print_lateness(const Results& r) {
  // This return also drops the display tick line below, which is printed as part of this table.
  if (r.lateness.empty()) return;
  std::printf("\nStep timing at a %d us period: lateness at the machine's latch (ns)\n",
              kLatenessPeriodUs);
  std::printf("  %-9s  %7s  %7s  %7s  %7s  %9s  %s\n", "workload", "steps", "median", "p99",
              "p99.9", "max", "later than 1 us");
  // The explicit list sets the row order; walking the map would sort by name and put the bare loop
  // first.
  for (const char* workload : {kJogWorkload, kMoveWorkload, kBareLoop}) {
    const auto row = r.lateness.find(workload);
    if (row == r.lateness.end()) continue;
    const Lateness& l = row->second;
    std::printf("  %-9s  %7lld  %7.0f  %7.0f  %7.0f  %9.0f  %lld\n", workload,
                static_cast<long long>(l.steps), l.median_ns, l.p99_ns, l.p999_ns, l.max_ns,
                static_cast<long long>(l.late_steps));
  }
  if (const auto& t = r.display_tick) {
    std::printf(
        "  display ticks during the jog: %d; the longest piece of one %.1f us, the longest"
        " tick with all its pieces %.1f us\n",
        t->ticks, t->longest_piece_us, t->longest_whole_us);
  }
}

// The larger of the two workloads' late steps over the bare loop's; the bare count counts as
// at least 1.
std::optional<double> late_steps_ratio(const Results& r) {
  const auto bare = r.lateness.find(kBareLoop);
  if (bare == r.lateness.end()) return std::nullopt;
  // -1 marks that neither workload was measured; 0 is a real result, a run without late steps.
  std::int64_t worst = -1;
  for (const char* workload : {kJogWorkload, kMoveWorkload}) {
    const auto row = r.lateness.find(workload);
    if (row != r.lateness.end()) worst = std::max(worst, row->second.late_steps);
  }
  if (worst < 0) return std::nullopt;
  // With 30 late steps against 20 of the bare loop the ratio is 1.5; against 0 it is 30 / 1 = 30,
  // so the division is always defined.
  return static_cast<double>(worst) /
         static_cast<double>(std::max<std::int64_t>(1, bare->second.late_steps));
}

// Reference time over fast time, so 5 s against 0.05 s gives 100. Nothing when either time is
// missing or the fast one is not positive.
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
    // Each cell starts as a dash and is overwritten only when its figure exists, so a size timed
    // with one method alone still gets a row.
    char fast[32] = "-";
    char reference[32] = "-";
    char ratio[32] = "-";
    if (row.fast_s) std::snprintf(fast, sizeof fast, "%.4f", *row.fast_s);
    if (row.reference_s) std::snprintf(reference, sizeof reference, "%.4f", *row.reference_s);
    if (const std::optional<double> s = speedup(row))
      std::snprintf(ratio, sizeof ratio, "%.0f", *s);
    // An empty optional means the orders were not compared, which must stay distinct from a
    // comparison that failed.
    const char* same = !row.identical ? "-" : *row.identical ? "yes" : "NO";
    std::printf("  %-8d  %10s  %10s  %8s  %s\n", count, fast, reference, ratio, same);
  }
  if (r.optimiser_whole_s) {
    std::printf("  whole run of %d entities (read, order, write): %.3f s\n",
                r.optimiser_whole_entities, *r.optimiser_whole_s);
  }
}

void print_gerber(const Results& r) {
  if (const auto& p = r.gerber_preview) {
    std::printf("\nGerber preview: %s (%.2f MB), both passes at %dx%d (ms per run)\n",
                p->file.c_str(), p->megabytes, p->width, p->height);
    std::printf("  %-14s  %8s  %8s  %8s\n", "", "median", "fastest", "slowest");
    std::printf("  %-14s  %8.1f  %8.1f  %8.1f\n", "preview", p->median_ms, p->fastest_ms,
                p->slowest_ms);
    // The median stands for all three gerbv figures: the other two are dereferenced on its word,
    // so whoever fills the row must set them together.
    if (p->gerbv_median_ms) {
      std::printf("  %-14s  %8.1f  %8.1f  %8.1f\n", "gerbv -x png", *p->gerbv_median_ms,
                  *p->gerbv_fastest_ms, *p->gerbv_slowest_ms);
    } else {
      std::printf("  gerbv: %s\n", p->gerbv_missing.c_str());
    }
  }
  if (const auto& j = r.gerber_job) {
    std::printf("\nGerber job: %s on the virtual counter, stopped after %.1f s\n", j->file.c_str(),
                j->figures.seconds);
    std::printf("  %lld steps, %.0f steps/s\n", static_cast<long long>(j->figures.steps),
                j->steps_per_second());
  }
}

}  // namespace

// Takes the samples by value, so sorting leaves the caller's vector in its own order. No samples
// give zeros throughout.
Lateness lateness_of(std::vector<std::int64_t> lateness_ns) {
  Lateness l;
  l.steps = static_cast<std::int64_t>(lateness_ns.size());
  // percentile() and sorted.back() both rely on this ascending order; early steps, being negative,
  // come first.
  std::sort(lateness_ns.begin(), lateness_ns.end());
  const std::vector<double> sorted(lateness_ns.begin(), lateness_ns.end());
  l.median_ns = percentile(sorted, 0.5);
  l.p99_ns = percentile(sorted, 0.99);
  l.p999_ns = percentile(sorted, 0.999);
  l.max_ns = sorted.empty() ? 0 : sorted.back();
  // The limit itself is not late: 1000 ns does not count, 1001 ns does.
  l.late_steps = std::count_if(lateness_ns.begin(), lateness_ns.end(),
                               [](std::int64_t ns) { return ns > kLateStepNs; });
  return l;
}

// Created at the first call and kept until the process exits, so separate benchmarks add to the
// same object.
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

  print_lateness(r);

  print_optimiser(r);
  print_gerber(r);
  if (r.dxf_job) {
    std::printf("\nDXF job: %s as a 2D job on the virtual counter\n", r.dxf_job->file.c_str());
    std::printf("  %lld steps, %.0f steps/s, %.1f MB above the program idle\n",
                static_cast<long long>(r.dxf_job->figures.steps), r.dxf_job->steps_per_second(),
                r.dxf_job->memory_above_idle_mb());
  }

  std::printf("\n");
  // Only the latched phase rate is held to the goal; the Step/Dir rate appears in the table alone.
  const auto phase = r.step_rate.find(kLatchedPhase);
  if (phase != r.step_rate.end()) {
    std::printf("goal step-rate: %.0f steps/s (goal %.0f)\n", phase->second.steps_per_second,
                kStepRateGoal);
  }
  if (const std::optional<double> ratio = late_steps_ratio(r)) {
    std::printf("goal late-steps-ratio: %.2f (goal %.1f)\n", *ratio, kLateStepsRatioGoal);
  }
  if (const auto& t = r.display_tick) {
    // With no ticks the longest piece is still its initial 0, which would read as a goal easily
    // met.
    if (t->ticks > 0) {
      std::printf("goal display-tick-max: %.1f us (goal %.0f)\n", t->longest_piece_us,
                  kDisplayTickGoalUs);
    } else {
      std::printf("goal display-tick-max: none measured, no display tick ran (goal %.0f)\n",
                  kDisplayTickGoalUs);
    }
  }
  // The goal applies to exactly this entity count; rows of other sizes give no goal line.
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
    std::printf("goal dxf-job-rate: %.0f steps/s (goal %.0f)\n", r.dxf_job->steps_per_second(),
                kDxfJobRateGoal);
    std::printf("goal dxf-job-memory: %.1f MB (goal %.0f)\n", r.dxf_job->memory_above_idle_mb(),
                kDxfJobMemoryGoal);
  }
  if (const auto& p = r.gerber_preview) {
    // Time per megabyte makes files of different size comparable: 30 ms for 2 MB gives 15 ms/MB.
    // The size must not be zero.
    std::printf("goal gerber-preview: %.1f ms/MB", p->median_ms / p->megabytes);
    if (p->gerbv_median_ms) {
      std::printf(" (gerbv -x png: %.1f ms/MB)\n", *p->gerbv_median_ms / p->megabytes);
    } else {
      std::printf(" (no comparison: %s)\n", p->gerbv_missing.c_str());
    }
  }
  if (r.gerber_job) {
    std::printf("goal gerber-job-rate: %.0f steps/s (goal %.0f)\n",
                r.gerber_job->steps_per_second(), kGerberJobRateGoal);
  }
}

}  // namespace bench

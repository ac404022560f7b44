// Timing accuracy: moves whose step period is 1 ms, 200 us and 50 us, timed by the simulated
// machine's stamps of its steps; beside each, a bare busy wait on the same counter (no
// messages, no port), the floor that the machine itself sets.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "bench_results.h"

namespace bench {
namespace {

constexpr int kRunsPerPeriod = 3;

// About one second of steps per run.
std::int64_t steps_of_one_second(int period_us) {
  return 1'000'000 / period_us;
}

// The speed value whose step period is `period_us`: 1.8 / (steps per mm * v) seconds.
double speed_for(int period_us) {
  return 1.8e6 / (kStepsPerMm * period_us);
}

std::vector<std::int64_t> step_stamps(const driver::SimMachine& sim) {
  std::vector<std::int64_t> stamps;
  for (const driver::SimEvent& event : sim.events()) {
    if (event.axis != 'S') stamps.push_back(event.t_ns);
  }
  return stamps;
}

void step_loop(benchmark::State& state, int period_us) {
  BenchProgram& running = program(Drive::LatchedPhase);
  TForm1& form = running.form();
  const std::int64_t steps = steps_of_one_second(period_us);
  std::vector<std::int64_t> intervals;
  double direction = 1;
  for (auto _ : state) {
    running.sim().clear_record();
    form.move_to_xy(form.state.axes.cur_x + direction * static_cast<double>(steps) / kStepsPerMm,
                    form.state.axes.cur_y, speed_for(period_us));
    direction = -direction;
    state.PauseTiming();
    append_intervals(step_stamps(running.sim()), intervals);
    state.ResumeTiming();
  }
  const Deviation d = deviation_from(intervals, period_us * 1000LL);
  state.counters["median_ns"] = d.median_ns;
  state.counters["p99_ns"] = d.p99_ns;
  state.counters["max_ns"] = d.max_ns;
  results().timing[period_us].step_loop = d;
}

void bare_wait(benchmark::State& state, int period_us) {
  platform::Platform& os = program(Drive::LatchedPhase).os();
  const std::int64_t period_ticks = os.performance_frequency() * period_us / 1'000'000;
  const auto steps = static_cast<std::size_t>(steps_of_one_second(period_us));
  std::vector<std::int64_t> stamps(steps);
  std::vector<std::int64_t> intervals;
  for (auto _ : state) {
    std::int64_t last = os.performance_counter();
    for (std::size_t k = 0; k < steps; ++k) {
      std::int64_t now = 0;
      do {
        now = os.performance_counter();
      } while (now < last + period_ticks);
      last = now;
      stamps[k] = now;
    }
    state.PauseTiming();
    append_intervals(stamps, intervals);
    state.ResumeTiming();
  }
  const Deviation d = deviation_from(intervals, period_ticks);
  state.counters["median_ns"] = d.median_ns;
  state.counters["p99_ns"] = d.p99_ns;
  state.counters["max_ns"] = d.max_ns;
  results().timing[period_us].bare_wait = d;
}

// Google Benchmark names: "<loop>/<period>us".
std::string benchmark_name(const char* loop, int period_us) {
  std::string name(loop);
  name += '/';
  name += std::to_string(period_us);
  name += "us";
  return name;
}

void register_timing_benchmarks() {
  for (int period_us : {1000, 200, 50}) {
    benchmark::RegisterBenchmark(benchmark_name("step_loop", period_us).c_str(), step_loop,
                                 period_us)
        ->Iterations(kRunsPerPeriod)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(benchmark_name("bare_wait", period_us).c_str(), bare_wait,
                                 period_us)
        ->Iterations(kRunsPerPeriod)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

const bool registered = (register_timing_benchmarks(), true);

}  // namespace
}  // namespace bench

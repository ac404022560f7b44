// Maximum step rate: lpt_out of 200,000 steps at a negative speed value, where the step delay
// returns after one message dispatch, in each drive mode; and the cost of that dispatch alone.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_program.h"
#include "bench_results.h"
#include "vcl/forms.h"

namespace bench {
namespace {

constexpr std::int32_t kSteps = 200'000;

void step_rate(benchmark::State& state, Drive drive, const char* mode) {
  BenchProgram& running = program(drive);
  TForm1& form = running.form();
  std::int32_t direction = 1;
  std::chrono::nanoseconds moving{0};
  std::int64_t steps = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    form.lpt_out(kAxisX, direction * kSteps, -1);
    moving += std::chrono::steady_clock::now() - start;
    steps += kSteps;
    direction = -direction;  // back and forth: the machine stays on its table
    state.PauseTiming();
    running.sim().clear_record();
    state.ResumeTiming();
  }
  const double seconds = std::chrono::duration<double>(moving).count();
  StepRate rate{static_cast<double>(steps) / seconds,
                static_cast<double>(moving.count()) / static_cast<double>(steps)};
  state.counters["steps/s"] = rate.steps_per_second;
  state.counters["ns/step"] = rate.ns_per_step;
  results().step_rate[mode] = rate;
}

void process_messages_cost(benchmark::State& state) {
  program(Drive::LatchedPhase);
  constexpr int kCalls = 100'000;
  double total_ns = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) vcl::Application->ProcessMessages();
    total_ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  const double per_call = total_ns / static_cast<double>(state.iterations() * kCalls);
  state.counters["ns/call"] = per_call;
  results().process_messages_ns = per_call;
}

BENCHMARK_CAPTURE(step_rate, latched_phase, Drive::LatchedPhase, kLatchedPhase)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(process_messages_cost)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(step_rate, step_dir, Drive::StepDir, kStepDir)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bench

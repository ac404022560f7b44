// Step timing at a 50 us period with the program as in use: a single-axis jog (lpt_out, the
// progress gauge updating) and a coordinated move, while the display timer, the port monitor
// and the working-table window run. Blocks of each alternate with blocks of a bare busy loop of
// the same period on the same counter (no messages, no port), so that all three see the same
// machine. A step's lateness is its time at the simulated machine's latch less its due time,
// one period after the step before (the program counts each period from the end of the previous
// step's wait, which that step's latch follows by the same few writes). During the jog every
// display tick is timed with the pieces of screen work it left to the dispatch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

#include "bench_program.h"
#include "bench_results.h"
#include "vcl/waiting_work.h"
#include "views/Unit5.h"

namespace bench {
namespace {

constexpr int kPeriodUs = kLatenessPeriodUs;
constexpr int kRounds = 10;
constexpr std::int64_t kJogSteps = 20'000;   // per round
constexpr std::int64_t kMoveSteps = 20'000;  // per round: 15,000 in X and 5,000 in Y
constexpr std::int64_t kBareSteps = 10'000;  // per bare block, two blocks per round

// The speed value whose step period is `period_us`: 1.8 / (steps per mm * v) seconds.
double speed_for(int period_us) {
  return 1.8e6 / (kStepsPerMm * period_us);
}

// Lateness of each step after the first of a block, against one period after the step before.
void append_lateness(const std::vector<std::int64_t>& stamps_ns, std::int64_t period_ns,
                     std::vector<std::int64_t>& out) {
  for (std::size_t i = 1; i < stamps_ns.size(); ++i) {
    out.push_back(stamps_ns[i] - stamps_ns[i - 1] - period_ns);
  }
}

std::vector<std::int64_t> step_stamps(const driver::SimMachine& sim) {
  std::vector<std::int64_t> stamps;
  for (const driver::SimEvent& event : sim.events()) {
    if (event.axis != 'S' && event.dir != 0) stamps.push_back(event.t_ns);
  }
  return stamps;
}

// The display ticks of a stretch of work runs. Each Timer4 tick's work is its handler and the
// pieces it left to the dispatch, until the next tick: the status texts, the drawing and the
// repaints of the status bar and of the working-table image, and the trace lines on the table
// picture and on that image.
class DisplayTicks {
 public:
  explicit DisplayTicks(const TForm1& form)
      : timer_(form.Timer4),
        pieces_{form.StatusBar1, form.StatusBar1->widget(), Rab_stol->Image1->widget(),
                form.table_bitmap.get(), Rab_stol->Image1->Canvas()} {}

  void add(const vcl::WorkRun& run) {
    const bool tick = run.kind == vcl::WorkKind::Timer && run.owner == timer_;
    const bool piece = run.kind != vcl::WorkKind::Poll && run.kind != vcl::WorkKind::Timer &&
                       std::find(pieces_.begin(), pieces_.end(), run.owner) != pieces_.end();
    if (tick) {
      close();
      open_ = true;
    } else if (!open_ || !piece) {
      return;
    }
    whole_ns_ += run.duration_ns;
    longest_piece_ns_ = std::max(longest_piece_ns_, run.duration_ns);
  }
  DisplayTick result() {
    close();
    return {ticks_, static_cast<double>(longest_piece_ns_) / 1000,
            static_cast<double>(longest_whole_ns_) / 1000};
  }

 private:
  void close() {
    if (!open_) return;
    open_ = false;
    ++ticks_;
    longest_whole_ns_ = std::max(longest_whole_ns_, whole_ns_);
    whole_ns_ = 0;
  }

  const void* timer_;
  std::array<const void*, 5> pieces_;
  bool open_ = false;
  int ticks_ = 0;
  std::int64_t whole_ns_ = 0;
  std::int64_t longest_whole_ns_ = 0;
  std::int64_t longest_piece_ns_ = 0;
};

// The bare loop: `steps` busy waits of one period each, stamped as they end.
void bare_block(platform::Platform& os, std::int64_t steps, std::vector<std::int64_t>& lateness) {
  const std::int64_t period_ticks = os.performance_frequency() * kPeriodUs / 1'000'000;
  std::vector<std::int64_t> stamps(static_cast<std::size_t>(steps));
  std::int64_t last = os.performance_counter();
  for (std::int64_t& stamp : stamps) {
    std::int64_t now = 0;
    do {
      now = os.performance_counter();
    } while (now < last + period_ticks);
    last = now;
    stamp = now;
  }
  append_lateness(stamps, period_ticks, lateness);  // the steady counter ticks in ns
}

void step_lateness(benchmark::State& state) {
  BenchProgram& running = program(Drive::LatchedPhase);
  TForm1& form = running.form();
  form.PageControl1->SetActivePageIndex(TForm1::kManualPage);  // Gauge1 in view
  form.CheckBox9->SetChecked(true);                            // the working-table window shown
  for (int i = 0; i < 10; ++i) vcl::Application->ProcessMessages();

  const double speed = speed_for(kPeriodUs);
  const std::int64_t period_ns = kPeriodUs * 1000LL;
  std::vector<std::int64_t> jog;
  std::vector<std::int64_t> move;
  std::vector<std::int64_t> bare;
  DisplayTicks ticks(form);
  bool in_jog = false;
  vcl::SetWorkListener([&](const vcl::WorkRun& run) {
    if (in_jog) ticks.add(run);
  });

  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // Out and back again, so that the machine stays on its table.
      const int direction = round % 2 == 0 ? 1 : -1;
      running.sim().clear_record();
      in_jog = true;
      form.lpt_out(kAxisX, static_cast<std::int32_t>(direction * kJogSteps), speed);
      in_jog = false;
      append_lateness(step_stamps(running.sim()), period_ns, jog);

      bare_block(running.os(), kBareSteps, bare);

      running.sim().clear_record();
      const double dx = direction * 0.75 * static_cast<double>(kMoveSteps) / kStepsPerMm;
      const double dy = direction * 0.25 * static_cast<double>(kMoveSteps) / kStepsPerMm;
      form.move_to_xy(form.state.axes.cur_x + dx, form.state.axes.cur_y + dy, speed);
      append_lateness(step_stamps(running.sim()), period_ns, move);

      bare_block(running.os(), kBareSteps, bare);
    }
  }
  vcl::SetWorkListener({});
  Results& r = results();
  r.lateness[kJogWorkload] = lateness_of(jog);
  r.lateness[kMoveWorkload] = lateness_of(move);
  r.lateness[kBareLoop] = lateness_of(bare);
  r.display_tick = ticks.result();
  state.counters["jog_late"] = static_cast<double>(r.lateness[kJogWorkload].late_steps);
  state.counters["move_late"] = static_cast<double>(r.lateness[kMoveWorkload].late_steps);
  state.counters["bare_late"] = static_cast<double>(r.lateness[kBareLoop].late_steps);
}

BENCHMARK(step_lateness)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench

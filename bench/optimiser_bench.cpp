// The DXF line optimiser on drawings of 1,000 to 100,000 random LINE entities (both ends uniform
// on a 1000 mm square, four decimals): the order_segments tour against the literal scan of every
// remaining segment at every step (up to 50,000 entities, one run each), the same order checked
// bit for bit; and the whole "оптимизация" click (B_optimClick) on the largest file: reading it,
// ordering, writing the output file, and the preview of the output.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_program.h"
#include "bench_results.h"
#include "jobs/dxf_line_entities.h"
#include "jobs/dxf_line_order.h"
#include "jobs/dxf_optimiser.h"
#include "optimiser_reference.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Segments = std::vector<dxf::LineSegment>;

// A coordinate text of four decimals in [0, 1000).
std::string coordinate(std::mt19937_64& random) {
  const std::uint64_t count = random() % 10'000'000;
  std::string fraction = std::to_string(count % 10'000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return std::to_string(count / 10'000) + "." + fraction;
}

// An R12-style drawing of `count` LINE entities with CR LF line ends.
std::string drawing_text(int count) {
  std::mt19937_64 random(static_cast<std::uint64_t>(count));
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < count; ++i) {
    text += "  0\r\nLINE\r\n  5\r\n" + std::to_string(i + 100) + "\r\n  8\r\n0\r\n 10\r\n" +
            coordinate(random) + "\r\n 20\r\n" + coordinate(random) + "\r\n 30\r\n0.0\r\n 11\r\n" +
            coordinate(random) + "\r\n 21\r\n" + coordinate(random) + "\r\n 31\r\n0.0\r\n";
  }
  return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The drawings in a temporary folder, made on first use and removed at the end of the run.
class Drawings {
 public:
  ~Drawings() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  const fs::path& file(int count) {
    auto found = files_.find(count);
    if (found == files_.end()) {
      if (folder_.empty()) {
        std::string pattern = (fs::temp_directory_path() / "zel-optimiser-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
      }
      const fs::path path = folder_ / ("random_" + std::to_string(count) + ".dxf");
      std::ofstream(path, std::ios::binary) << drawing_text(count);
      found = files_.emplace(count, path).first;
    }
    return found->second;
  }

  // The file's segments in file order, as the optimiser reads them.
  const Segments& segments(int count) {
    auto found = segments_.find(count);
    if (found == segments_.end()) {
      std::ifstream in(file(count), std::ios::binary);
      const std::vector<std::string> lines = dxf::read_all_lines(in, file(count).string());
      found = segments_.emplace(count, dxf::scan_line_entities(lines).segments).first;
    }
    return found->second;
  }

  // The order of the last fast run, kept for the comparison with the literal scan.
  std::map<int, Segments> fast_order;

 private:
  fs::path folder_;
  std::map<int, fs::path> files_;
  std::map<int, Segments> segments_;
};

Drawings& drawings() {
  static Drawings all;
  return all;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void optimiser_order(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Segments& file_order = drawings().segments(count);
  Segments ordered;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ordered = file_order;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    dxf::order_segments(ordered);
    total += seconds_since(start);
  }
  const double seconds = total / static_cast<double>(state.iterations());
  state.counters["s/order"] = seconds;
  results().optimiser[count].fast_s = seconds;
  drawings().fast_order[count] = ordered;
}

void optimiser_reference(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Segments ordered;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ordered = drawings().segments(count);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    order_segments_reference(ordered);
    total += seconds_since(start);
  }
  const double seconds = total / static_cast<double>(state.iterations());
  state.counters["s/order"] = seconds;
  OptimiserRow& row = results().optimiser[count];
  row.reference_s = seconds;
  const auto fast = drawings().fast_order.find(count);
  if (fast != drawings().fast_order.end()) row.identical = !first_difference(fast->second, ordered);
}

void optimiser_whole_run(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path& input = drawings().file(count);
  TForm1& form = program(Drive::LatchedPhase).form();
  double total = 0;
  for (auto _ : state) {
    form.name_files->SetText(input.string());  // each click names the output afterwards
    const auto start = std::chrono::steady_clock::now();
    form.B_optimClick(&form);
    total += seconds_since(start);
  }
  const double seconds = total / static_cast<double>(state.iterations());
  state.counters["s/run"] = seconds;
  results().optimiser_whole_s = seconds;
  results().optimiser_whole_entities = count;
}

BENCHMARK(optimiser_order)
    ->Arg(1'000)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(optimiser_reference)
    ->Arg(1'000)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(optimiser_whole_run)
    ->Arg(kOptimiserWholeEntities)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bench

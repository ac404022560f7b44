// The program on the simulated machine, set up for job runs from the job tab: 512 steps per mm
// on every axis (a power of two, so that positions summed step by step stay exact), job speeds
// whose step periods differ, DXF files written into the program folder, and helpers that read
// the path the machine traced.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "harness/program_harness.h"
#include "port/LPTIO.h"

namespace job_runs {

inline constexpr double kStepsPerMm = 512;
inline constexpr int kJobPage = 1;                // PageControl1: "По программе"
inline constexpr int kDxfPage = 0;                // PageControl2: "AutoCAD DXF"
inline constexpr std::int64_t kNsPerTick = 1000;  // the harness's counter runs at 1 MHz

// A speed of the job tab and its step period: 1.8e6 / (512 * speed) ticks of the 1 MHz counter,
// to the nearest tick. The four periods differ, so a step tells which speed made it.
struct Feed {
  const char* name;
  const char* text;
  std::int64_t period_ticks;
};
inline constexpr Feed kWork = {"work", "50", 70};     // e_sped: 70.3
inline constexpr Feed kRapid = {"rapid", "100", 35};  // e_sped2: 35.2
inline constexpr Feed kZDown = {"z_down", "40", 88};  // e_sped_dow: 87.9
inline constexpr Feed kZUp = {"z_up", "80", 44};      // e_sped_up: 43.9
inline constexpr const char* kIdleHeight = "1";       // e_pero
inline constexpr const char* kHoleDepth = "0,5";      // e_glubs

using Bytes = std::vector<std::uint8_t>;
inline const Bytes kMotorsOff = {0x00, 0x70, 0x00};

inline bool ends_with_motors_off(const Bytes& writes) {
  return writes.size() >= 3 && Bytes(writes.end() - 3, writes.end()) == kMotorsOff;
}

inline std::int64_t steps_of(double mm) {
  return std::llround(mm * kStepsPerMm);
}

using test_support::CaseName;

// --- DXF text -----------------------------------------------------------------------------------

// The text of a DXF file with the given entities, each "  0", its name, a layer and its groups,
// the code lines written with one leading space as most writers do; "  0" and "EOF" at the end.
class Dxf {
 public:
  Dxf& line(double x1, double y1, double x2, double y2) {
    return entity("LINE",
                  {{" 10", x1}, {" 20", y1}, {" 30", 0}, {" 11", x2}, {" 21", y2}, {" 31", 0}});
  }
  Dxf& line_3d(double x1, double y1, double z1, double x2, double y2, double z2) {
    return entity("LINE",
                  {{" 10", x1}, {" 20", y1}, {" 30", z1}, {" 11", x2}, {" 21", y2}, {" 31", z2}});
  }
  Dxf& circle(double cx, double cy, double r) {
    return entity("CIRCLE", {{" 10", cx}, {" 20", cy}, {" 30", 0}, {" 40", r}});
  }
  Dxf& arc(double cx, double cy, double r, double a1, double a2) {
    return entity("ARC",
                  {{" 10", cx}, {" 20", cy}, {" 30", 0}, {" 40", r}, {" 50", a1}, {" 51", a2}});
  }
  Dxf& point(double x, double y) { return entity("POINT", {{" 10", x}, {" 20", y}, {" 30", 0}}); }
  // Lines as they stand, each ended by LF.
  Dxf& lines(const std::vector<std::string>& raw) {
    for (const std::string& line : raw) text_ += line + "\n";
    return *this;
  }
  std::string text() const { return text_ + "  0\nEOF\n"; }

 private:
  struct Group {
    const char* code;
    double value;
  };
  Dxf& entity(const char* name, const std::vector<Group>& groups) {
    text_ += std::string("  0\n") + name + "\n  8\n0\n";
    for (const Group& group : groups) {
      char value[40];
      std::snprintf(value, sizeof value, "%.10g", group.value);
      text_ += std::string(group.code) + "\n" + value + "\n";
    }
    return *this;
  }
  std::string text_;
};

// --- the machine's path -------------------------------------------------------------------------

// One motor event: the axis, the position after it (steps from where the test began) and the
// time since the step before it (the step period that made it).
struct Step {
  char axis;
  int dir;  // +1 or -1
  std::array<std::int64_t, 3> at;
  std::int64_t period_ticks;
};

// A run of steps made at one speed by Z alone or by X and Y, a Z run in one direction: its speed
// and where it ended.
struct Move {
  std::string feed;
  std::array<std::int64_t, 3> end;  // steps
  bool operator==(const Move&) const = default;
};

inline void PrintTo(const Move& move, std::ostream* out) {
  *out << move.feed << " to (" << move.end[0] << ", " << move.end[1] << ", " << move.end[2] << ")";
}

// A move to a place given in mm, rounded to the step as the machine gets there from a place on
// the step.
inline Move move_to(const Feed& feed, double x, double y, double z) {
  return {feed.name, {steps_of(x), steps_of(y), steps_of(z)}};
}

inline std::string feed_of(std::int64_t period_ticks) {
  for (const Feed& feed : {kWork, kRapid, kZDown, kZUp}) {
    if (feed.period_ticks == period_ticks) return feed.name;
  }
  return "period " + std::to_string(period_ticks);
}

// A drawing point in steps.
struct Point {
  double x, y;
};

class JobRun : public testing::Test {
 protected:
  explicit JobRun(harness::ProgramOptions options = job_options()) : program(std::move(options)) {
    form().PageControl1->SetActivePageIndex(kJobPage);
    form().PageControl2->SetActivePageIndex(kDxfPage);
    form().Programs->Choose(0);  // "Рисование": B_risov shown
    form().e_sped->SetText(kWork.text);
    form().e_sped2->SetText(kRapid.text);
    form().e_sped_dow->SetText(kZDown.text);
    form().e_sped_up->SetText(kZUp.text);
    form().e_pero->SetText(kIdleHeight);
    form().e_glubs->SetText(kHoleDepth);
    for (std::size_t a = 0; a < start_.size(); ++a) {
      start_[a] = sim().position(static_cast<driver::Axis>(a));
    }
    sim().clear_record();
    program.clear_port_log();
  }

  // The program folder's files for job runs: 512 steps per mm in the settings and in the
  // simulated machine.
  static harness::ProgramOptions job_options() {
    harness::ProgramOptions options;
    options.cfg_ini = host::sample_cfg_ini_with({{"itx", "512"}, {"ity", "512"}, {"itz", "512"}});
    options.lptdrv_ini = "[sim]\nsteps_per_mm=512,512,512\n";
    return options;
  }

  TForm1& form() { return program.form(); }
  MachineState& state() { return program.state(); }
  driver::SimMachine& sim() { return program.sim(); }
  Bytes data_writes() const { return program.writes(LptCode2 | RegData); }
  const std::vector<harness::ScriptedDialogs::Message>& messages() {
    return program.dialogs().messages;
  }

  // Writes a DXF file into the program folder and names it in name_files.
  std::string use_file(const std::string& text, const std::string& name = "job.dxf") {
    const std::string path = program.folder() + name;
    harness::write_file(path, text);
    form().name_files->SetText(path);
    return path;
  }

  // Clicks a start button as the operator does. The step delay counts the first step's period
  // from now, so that every step of the run shows the period it was made with.
  void start(vcl::TButton* button) {
    state().stepping.last_tick = program.counter().now();
    base_ns_ = (program.counter().now() + 1) * kNsPerTick;
    sim().clear_record();
    button->Click();
  }
  void draw() { start(form().B_risov); }
  void drill() {
    form().Programs->Choose(1);  // "сверление": B_drill shown
    start(form().B_drill);
  }

  // The steps since the last start (or since the test began).
  std::vector<Step> steps() {
    std::vector<Step> path;
    std::int64_t previous_ns = base_ns_;
    for (const driver::SimEvent& event : sim().events()) {
      if (event.axis == 'S' || event.dir == 0) continue;
      Step step{event.axis, event.dir > 0 ? 1 : -1, {}, (event.t_ns - previous_ns) / kNsPerTick};
      for (std::size_t a = 0; a < start_.size(); ++a) step.at[a] = event.position[a] - start_[a];
      previous_ns = event.t_ns;
      path.push_back(step);
    }
    return path;
  }

  // The steps as moves: a new move begins where the speed changes, where Z starts or stops
  // stepping alone, and where a Z run turns back.
  std::vector<Move> moves() {
    std::vector<Move> list;
    bool z_alone = false;
    int z_dir = 0;
    for (const Step& step : steps()) {
      const std::string feed = feed_of(step.period_ticks);
      const bool step_z_alone = step.axis == 'Z';
      if (list.empty() || feed != list.back().feed || step_z_alone != z_alone ||
          (z_alone && step.dir != z_dir)) {
        list.push_back({feed, step.at});
      }
      list.back().end = step.at;
      z_alone = step_z_alone;
      z_dir = step.dir;
    }
    return list;
  }

  // X and Y of every step made with the tool at Z 0, the pen-down height, in steps.
  std::vector<Point> pen_down_path() {
    std::vector<Point> path;
    for (const Step& step : steps()) {
      if (step.at[2] == 0) {
        path.push_back({static_cast<double>(step.at[0]), static_cast<double>(step.at[1])});
      }
    }
    return path;
  }

  // Where the machine stands, in steps from where the test began.
  std::array<std::int64_t, 3> machine_at() {
    std::array<std::int64_t, 3> at{};
    for (std::size_t a = 0; a < start_.size(); ++a) {
      at[a] = sim().position(static_cast<driver::Axis>(a)) - start_[a];
    }
    return at;
  }
  // Where the program counts the tool, in steps.
  std::array<std::int64_t, 3> program_at() {
    return {steps_of(state().axes.cur_x), steps_of(state().axes.cur_y),
            steps_of(state().axes.cur_z)};
  }

  bool motors_off() {
    for (driver::Axis axis : {driver::Axis::X, driver::Axis::Y, driver::Axis::Z}) {
      if (sim().latched_pattern(axis) != 0) return false;
    }
    return ends_with_motors_off(data_writes());
  }

  harness::Program program;

 private:
  std::array<std::int64_t, 3> start_{};
  std::int64_t base_ns_ = 0;
};

}  // namespace job_runs

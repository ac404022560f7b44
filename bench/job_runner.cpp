#include "job_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "bench_program.h"
#include "host/program_host.h"
#include "memory_use.h"
#include "platform/counter.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "views/video.h"

namespace bench {
namespace {

constexpr std::int64_t kCounterFrequency = 1'000'000'000;  // ns ticks

enum class Start { Draw, Drill };

// The page of PageControl2 that names the file: "AutoCAD DXF" (name_files) or
// "Gerber RS274-GBR" (a file choice with the aperture list and the preview).
enum class Page { Dxf = 0, Gerber = 1 };

struct JobKind {
  const char* name;
  int program_kind;  // item of Programs
  bool three_d;      // CB_3d_dxf
  Start start;
  Page page;
};

constexpr JobKind kJobKinds[] = {
    {"dxf", TForm1::kDrawingProgram, false, Start::Draw, Page::Dxf},
    {"dxf3d", TForm1::kDrawingProgram, true, Start::Draw, Page::Dxf},
    {"dxf-drill", TForm1::kDrillingProgram, false, Start::Drill, Page::Dxf},
    {"gerber", TForm1::kDrawingProgram, false, Start::Draw, Page::Gerber},
    {"excellon", TForm1::kDrillingProgram, false, Start::Drill, Page::Gerber},
};

int usage() {
  std::fprintf(stderr,
               "usage: zel-bench --job dxf|dxf3d|dxf-drill|gerber|excellon FILE [--trace OUT.csv]\n"
               "       zel-bench --optimise FILE\n");
  return 2;
}

// The program of one run: a fresh folder, the virtual counter, the simulated machine.
class RunProgram {
 public:
  explicit RunProgram(const std::string& trace) : host_("zel-job", files(trace)) {
    vcl::TTimer::SetTicking(false);
    host_.start_on_linux(counter_, dialogs_);
    // Every step delay ends at its first poll: the counter advances by the shortest step
    // period of the job edits' speeds per read, so the trace shows the steps a period apart.
    TForm1& form = *Form1;
    double fastest = 0;
    for (vcl::TEdit* edit : {form.e_sped, form.e_sped2, form.e_sped_dow, form.e_sped_up}) {
      fastest = std::max(fastest, std::fabs(dot_tolerant_value(edit->Text())));
    }
    double steps = 0;
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
      steps = std::max(steps, std::fabs(form.state.axes.steps_per_mm[axis]));
    }
    const double period_s = steps * fastest > 0 ? 1.8 / (steps * fastest) : 1e-3;
    counter_.set_ticks_per_read(
        std::max<std::int64_t>(1, std::llround(period_s * kCounterFrequency)));
  }

  // The timers tick again for whatever the process runs next.
  ~RunProgram() { vcl::TTimer::SetTicking(true); }
  RunProgram(const RunProgram&) = delete;
  RunProgram& operator=(const RunProgram&) = delete;

  TForm1& form() const { return *Form1; }
  driver::SimMachine& sim() const { return *host_.driver()->sim(); }
  PrintedDialogs& dialogs() { return dialogs_; }

 private:
  static host::FolderFiles files(const std::string& trace) {
    host::FolderFiles files;
    files.lptdrv_ini = "[sim]\nmode=phase\n";
    if (!trace.empty()) {
      *files.lptdrv_ini += "trace=" + std::filesystem::absolute(trace).string() + "\n";
    }
    return files;
  }

  platform::VirtualCounter counter_{kCounterFrequency, 1};
  PrintedDialogs dialogs_;
  host::ProgramHost host_;  // last: the program ends before the members it uses
};

std::int64_t steps_made(const driver::SimMachine& sim) {
  std::int64_t steps = 0;
  for (driver::Axis axis : {driver::Axis::X, driver::Axis::Y, driver::Axis::Z}) {
    steps += sim.steps(axis);
  }
  return steps;
}

JobFigures run(const JobKind& kind, const std::string& file, const std::string& trace) {
  RunProgram run(trace);
  TForm1& form = run.form();
  run.sim().keep_events(0);  // the trace streams; the record in memory is not the job's
  reset_peak_memory();
  const MemoryUse idle = memory_now();
  form.Programs->Choose(kind.program_kind);
  JobFigures figures;
  if (kind.page == Page::Gerber) {
    // The job starts from the interpreter state that the preview of the file choice leaves.
    form.PageControl2->SetActivePageIndex(static_cast<int>(Page::Gerber));
    run.dialogs().file_to_choose = file;
    form.BitBtn2->Click();
    run.dialogs().file_to_choose.reset();
    figures.preview_image = {Form2->Image1->Width(), Form2->Image1->Height()};
  } else {
    form.name_files->SetText(file);
  }
  if (kind.three_d) form.CB_3d_dxf->Click();

  const auto start = std::chrono::steady_clock::now();
  (kind.start == Start::Draw ? form.B_risov : form.B_drill)->Click();
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.steps = steps_made(run.sim());
  figures.idle_mb = idle.resident_mb;
  figures.peak_mb = memory_now().peak_mb;
  return figures;
}

const JobKind* job_kind(const std::string& name) {
  for (const JobKind& kind : kJobKinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

}  // namespace

std::optional<JobFigures> run_job(const std::string& kind, const std::string& file,
                                  const std::string& trace) {
  const JobKind* job = job_kind(kind);
  if (job == nullptr) return std::nullopt;
  return run(*job, file, trace);
}

// "оптимизация" on `file`: the output file's name, or the error the program reported.
int run_optimiser(const std::string& file) {
  RunProgram run("");
  TForm1& form = run.form();
  form.name_files->SetText(file);
  bool failed = false;
  vcl::dispatch([&] {
    try {
      form.B_optimClick(&form);
    } catch (...) {
      failed = true;
      throw;  // shown by the default error report, printed by the dialogs
    }
  });
  if (failed) return 1;
  std::printf("%s\n", form.name_files->Text().c_str());
  return 0;
}

std::optional<int> run_job_command(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string command = argv[1];
  if (command == "--optimise") return argc == 3 ? run_optimiser(argv[2]) : usage();
  if (command != "--job") return std::nullopt;
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--trace") == 0)) return usage();
  const std::string kind = argv[2];
  const std::optional<JobFigures> figures = run_job(kind, argv[3], argc == 6 ? argv[5] : "");
  if (!figures) return usage();
  if (figures->preview_image) {
    std::printf("preview-image: %dx%d\n", figures->preview_image->first,
                figures->preview_image->second);
  }
  std::printf("steps: %lld\n", static_cast<long long>(figures->steps));
  std::printf("wall time: %.3f s\n", figures->seconds);
  std::printf("peak memory: %.1f MB (idle %.1f MB, above idle %.1f MB)\n", figures->peak_mb,
              figures->idle_mb, figures->peak_mb - figures->idle_mb);
  return 0;
}

}  // namespace bench

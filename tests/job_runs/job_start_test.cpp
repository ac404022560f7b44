// The job tab's start sequences on the simulated machine: the program kind, the file choice, a
// STOP during a job, the end of a job that an error cut short, a start while a job runs, and the
// return to 0,0 (also for a missing file).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "job_run_fixture.h"
#include "views/stopyn.h"
#include "views/video.h"

namespace job_runs {
namespace {

using Moves = std::vector<Move>;

// Compared character by character with the message box text in the missing-file cases, so a change
// of wording in the program has to be made here too.
constexpr const char* kMissingFileText = "такого файла не существует";

// Drawing and Drawing3d go through the same start, draw(), and differ only in the CB_3d_dxf box;
// Drilling has a start of its own.
enum class Kind { Drawing, Drawing3d, Drilling };

class JobStart : public JobRun {
 protected:
  // Runs one job from start to end on the calling thread's terms: whatever a test wants to happen
  // in mid-job has to be registered with after_writes before this call.
  void run_job(Kind kind) {
    // Set on each run, not only for 3D, so that a second run in the same test does not depend on
    // what the first one left in the box.
    form().CB_3d_dxf->SetChecked(kind == Kind::Drawing3d);
    if (kind == Kind::Drilling) {
      drill();
    } else {
      draw();
    }
  }
};

// --- program kind -------------------------------------------------------------------------------

struct KindCase {
  const char* name;
  // An empty list leaves Programs untouched, which tests the state at start-up.
  std::vector<int> choices;  // item indexes chosen in Programs, in order
  bool drawing_start, drilling_start;
};

// Not based on JobRun: the test body builds its own harness::Program, so the start-up case sees
// the form before any choice was made in Programs.
class ProgramKind : public testing::TestWithParam<KindCase> {};

TEST_P(ProgramKind, ShowsTheStartAndTheDepthEditThatFit) {
  const KindCase& c = GetParam();
  harness::Program program;
  TForm1& form = program.form();
  form.PageControl1->SetActivePageIndex(kJobPage);
  for (int choice : c.choices) form.Programs->Choose(choice);
  EXPECT_EQ(form.B_risov->Visible(), c.drawing_start);
  // The drill button, its depth edit and the two labels have to appear and vanish together. The
  // casts are needed because a braced list in a range-for must have one element type, and these
  // controls are of different classes.
  for (vcl::TControl* control :
       {static_cast<vcl::TControl*>(form.B_drill), static_cast<vcl::TControl*>(form.Label17),
        static_cast<vcl::TControl*>(form.e_glubs), static_cast<vcl::TControl*>(form.Label26)}) {
    EXPECT_EQ(control->Visible(), c.drilling_start);
  }
  // Checked in the cases where the label is hidden as well: the caption does not depend on the
  // kind chosen.
  EXPECT_EQ(form.Label17->Caption(), "глуб. отв.");
}

// The last two cases depend on order. {1, 0} shows that a later choice takes the drilling controls
// away again; {1, 2} shows that item 2 leaves the drilling start of item 1 standing.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramKind,
                         testing::Values(KindCase{"NoneChosenAtStartUp", {}, false, false},
                                         KindCase{"Drawing", {0}, true, false},
                                         KindCase{"Drilling", {1}, false, true},
                                         KindCase{"DrillingThenDrawing", {1, 0}, true, false},
                                         KindCase{"EmptyItemChangesNothing", {1, 2}, false, true}),
                         CaseName());

// --- file choice --------------------------------------------------------------------------------

TEST_F(JobRun, FileChoiceFillsTheNameAndDrawsThePreview) {
  // The name is appended without a separator, so folder() has to end in one.
  const std::string path = program.folder() + "chosen.dxf";
  // At 10 pixels a unit the line covers 100 by 100 pixels, rising from the bottom left corner of
  // the picture. Its middle, 50 to the right and 50 up from row 200, is the pixel (50, 150) probed
  // below.
  harness::write_file(path, Dxf().line(0, 0, 10, 10).text());
  // The answer has to be queued before the click, because the dialog is answered while the click
  // is being handled.
  program.dialogs().files.push_back(path);
  form().change_name->Click();
  EXPECT_EQ(form().OpenFile->Filter, "файлы AutoCad DXF|*.dxf|");
  EXPECT_EQ(form().name_files->Text(), path);
  EXPECT_TRUE(Form2->Visible());
  // Extents 0..10 in both axes on 300 x 200: k = 200 / 20, the line from (0, 200) to (100, 100).
  EXPECT_EQ(Form2->Image1->Canvas()->Pixel(50, 150), vcl::clBlack);
  // Choosing a file only draws the preview; it must not move the machine.
  EXPECT_TRUE(sim().events().empty());
}

// No path is queued in dialogs().files here, and that is what makes the choice count as cancelled.
TEST_F(JobRun, CancelledFileChoiceChangesNothing) {
  const std::string before = form().name_files->Text();
  form().change_name->Click();
  EXPECT_EQ(form().name_files->Text(), before);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(messages().empty());
}

// The two inputs act on different results: the program kind decides the dialog's filter, the
// ending of the file name decides which start is shown.
struct GerberChoiceCase {
  const char* name;
  int program_kind;  // item chosen in Programs first, -1 for none
  const char* file;
  const char* filter;
  bool drawing_start;
};

// JobRun is a test fixture already, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second testing::Test base. The other parameterized suites on JobStart
// do the same.
class GerberChoice : public JobRun, public testing::WithParamInterface<GerberChoiceCase> {};

TEST_P(GerberChoice, ShowsTheStartThatTheFileNameEndingFits) {
  const GerberChoiceCase& c = GetParam();
  form().PageControl2->SetActivePageIndex(1);
  if (c.program_kind >= 0) form().Programs->Choose(c.program_kind);
  const std::string path = program.folder() + c.file;
  // The file is empty on purpose: the expected start must follow from the name alone.
  harness::write_file(path, "");
  program.dialogs().files.push_back(path);
  form().BitBtn2->Click();
  EXPECT_EQ(form().OpenFile->Filter, c.filter);
  EXPECT_EQ(form().Edit15->Text(), path);
  EXPECT_EQ(form().B_risov->Visible(), c.drawing_start);
  // Exactly one of the two starts is visible after a choice, so one expected flag covers both
  // buttons.
  EXPECT_EQ(form().B_drill->Visible(), !c.drawing_start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GerberChoice,
    testing::Values(
        GerberChoiceCase{"UpperCaseGbr", 0, "board.GBR", "файлы Gerber RS274 GBR|*.gbr|", true},
        GerberChoiceCase{"LowerCaseGbrWhateverTheKind", 1, "board.gbr",
                         "файл сверления DRL |*.drl|", true},
        GerberChoiceCase{"MixedCaseGbr", 0, "board.Gbr", "файлы Gerber RS274 GBR|*.gbr|", false},
        GerberChoiceCase{"DrillFile", 1, "board.drl", "файл сверления DRL |*.drl|", false}),
    CaseName());

// --- STOP during a job --------------------------------------------------------------------------

struct StopCase {
  const char* name;
  Kind kind;
  std::string dxf;
  // Has to fall inside the motion the case is named after. 11680 is 4000 writes past the 7680 that
  // precede the circle, about 1333 steps into it; 3534 + 500 is about 166 steps into the hole's
  // stroke from 0.2 to -0.5. A change to the lift, the travel or the steps per mm shifts these
  // numbers.
  std::size_t writes_before_stop;  // data-register writes of the job before the STOP
  bool motors_off_option;          // off_drv
};

class StopDuringJob : public JobStart, public testing::WithParamInterface<StopCase> {};

// The STOP is given from inside the running job: the callback fires at the chosen register write,
// clicks STOP and has the question answered, and run_job returns once the job has ended.
TEST_P(StopDuringJob, LeavesTheMachineWhereItStopped) {
  const StopCase& c = GetParam();
  form().off_drv->SetChecked(c.motors_off_option);
  use_file(c.dxf);
  std::array<std::int64_t, 3> stopped_at{};
  std::size_t events_at_stop = 0;
  bool answered = false;
  program.after_writes(c.writes_before_stop, [&] {
    // Posted before the STOP click, so that the answer is already waiting when the question window
    // comes up; posted after it, the answer could not be given while the click is still being
    // handled.
    harness::Program::post([&] {
      // Stays false if the window was not up when the answer ran, and also if the job made too few
      // writes to reach the callback. The ASSERT after the run catches both.
      answered = F_stop->Visible();
      F_stop->Button2->Click();  // "НЕТ": the job ends
    });
    form().b_stop2->Click();
    stopped_at = machine_at();
    // Taken after the click has returned, so events counted beyond this number belong to what the
    // job did after the answer.
    events_at_stop = sim().events().size();
  });
  run_job(c.kind);
  ASSERT_TRUE(answered);
  // The step under way when the answer came is made; nothing after it: no lift, no return.
  ASSERT_GE(events_at_stop, 1u);
  const std::vector<Step> path = steps();
  // One event allows for the step under way. A lift alone would add 512 steps, so the bound cannot
  // miss one.
  EXPECT_LE(sim().events().size() - events_at_stop, 1u);
  // Only the flat drawing works at a fixed height of 0. In the 3D and drilling cases Z is itself
  // in motion at the STOP, so no fixed value can be expected.
  if (c.kind == Kind::Drawing) {
    EXPECT_EQ(machine_at()[2], 0) << "the pen stays down";
  }
  EXPECT_EQ(machine_at(), path.back().at);
  // The program's own position must still agree with the machine's after the break, or the next
  // job would start from a wrong place.
  EXPECT_EQ(program_at(), machine_at());
  // The flag has to be cleared by the end of the job; left at 1 it would be a pending STOP for the
  // next start.
  EXPECT_EQ(state().flags.stop_flag, 0);
  EXPECT_EQ(state().flags.job_running, 0);
  // The option decides about the motors after a STOP too; the second circle case has it off and
  // expects them to stay on.
  EXPECT_EQ(motors_off(), c.motors_off_option);
  EXPECT_TRUE(messages().empty());
}

// Writes: 3 per step. The circle comes after the lift (512 steps), the travel to (2, 1) (1536)
// and the pen down (512): 7680 writes; the first hole's stroke after the lift (512), the travel
// (256) and the approach (410): 3534 writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopDuringJob,
    testing::Values(StopCase{"MidCircle", Kind::Drawing,
                             Dxf().circle(1, 1, 1).line(0, 0, 1, 0).text(), 11680, true},
                    StopCase{"MidCircleKeepingTheMotorsOn", Kind::Drawing,
                             Dxf().circle(1, 1, 1).text(), 11680, false},
                    StopCase{"MidThreeDLine", Kind::Drawing3d,
                             Dxf().line_3d(0, 0, 0, 2, 1, -1).line_3d(2, 1, -1, 0, 0, 0).text(),
                             3000, true},
                    StopCase{"MidHoleRestOfTheFileWithoutMotion", Kind::Drilling,
                             Dxf().point(0.5, 0).point(1, 0).point(0, 0).text(), 3534 + 500, true}),
    CaseName());

// --- end of a job cut short by an error ---------------------------------------------------------

// Whether the program holds a file open.
bool held_open(const std::string& path) {
  // The links in /proc/self/fd name resolved paths, so the path is resolved before comparing.
  // canonical throws if the file does not exist, so it has to be there still.
  const std::filesystem::path file = std::filesystem::canonical(path);
  std::error_code error;
  // One link per open descriptor of this process; this works on Linux only.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    // With the error code, a link that cannot be read gives an empty path, which matches nothing,
    // instead of an exception.
    if (std::filesystem::read_symlink(entry.path(), error) == file) return true;
  }
  return false;
}

// The edits of the job tab that a case sets.
enum class Edit { None, Decimals, WorkFeed, HoleDepth };

// Sets an edit's text; answers the text it had.
std::string set_text(TForm1& form, Edit edit, const std::string& text) {
  // Stays empty for Edit::None. Handing it back with the same Edit::None changes nothing, so
  // callers can restore without asking which edit was set.
  std::string old;
  switch (edit) {
    case Edit::None:
      break;
    case Edit::Decimals:
      old = form.MaskEdit1->Text();
      form.MaskEdit1->SetText(text);
      break;
    case Edit::WorkFeed:
      old = form.e_sped->Text();
      form.e_sped->SetText(text);
      break;
    case Edit::HoleDepth:
      old = form.e_glubs->Text();
      form.e_glubs->SetText(text);
      break;
  }
  return old;
}

struct ErrorCase {
  const char* name;
  Kind kind;
  std::string dxf;
  Edit edit;  // set to the text below before the start
  const char* edit_text;
  // Written straight into stop_flag before the start, without a click on the STOP button.
  bool stop_pending;  // a STOP given while no job ran, still pending at the start
  const char* message;
  // Nonzero only where a move was finished before the error: 0.5 in X after the first line, which
  // is 256 steps.
  std::array<double, 3> stays_at;  // mm: where the error left the tool
};

class JobError : public JobStart, public testing::WithParamInterface<ErrorCase> {};

// Two runs in one test: the first has to fail with exactly one message and leave flags, motors and
// file released; the second has to work without any reset in between.
TEST_P(JobError, EndsTheJobAndShowsTheError) {
  const ErrorCase& c = GetParam();
  const std::string path = use_file(c.dxf);
  const std::string saved = set_text(form(), c.edit, c.edit_text);
  state().flags.stop_flag = c.stop_pending ? 1 : 0;

  run_job(c.kind);

  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, c.message);
  EXPECT_EQ(messages()[0].caption, vcl::Application->Title());  // the default error report
  EXPECT_EQ(machine_at(),
            (std::array<std::int64_t, 3>{steps_of(c.stays_at[0]), steps_of(c.stays_at[1]),
                                         steps_of(c.stays_at[2])}));
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_EQ(state().flags.stop_flag, 0);
  EXPECT_TRUE(motors_off());
  // Checked while the file still exists and before another one is chosen, so a handle kept by the
  // failed job would show.
  EXPECT_FALSE(held_open(path));

  // The next start runs: a short job, then the return to 0,0.
  set_text(form(), c.edit, saved);
  // One 3D line serves both drawing kinds. It lies away from 0,0, so that the return at the end is
  // a real move.
  use_file(c.kind == Kind::Drilling ? Dxf().point(0.25, 0).text()
                                    : Dxf().line_3d(0.25, 0, 0, 0.25, 0.25, 0).text());
  run_job(c.kind);
  // The count still includes the message of the first run, so 1 means that the second run added
  // none.
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_FALSE(sim().events().empty());
  // X and Y at 0 with Z lifted to 1 also shows that the program had not lost its position through
  // the error, even where the pen had stayed down at 0.5.
  EXPECT_EQ(machine_at(), (std::array<std::int64_t, 3>{0, 0, steps_of(1)}));
}

// Groups 10, 20 and 21 are given and 11 is left out, so the end X is an empty text; the expected
// message therefore quotes ''.
const std::string kLineWithoutEndX =
    Dxf().lines({"  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 21", "1"}).text();

// The pairs of fault and message matter: a missing group quotes an empty text, a bad value quotes
// itself. For the decimals edit the message quotes a blank although "x" was set. 2.5 and 1.5 are
// faults here because the edits are expected to refuse the dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobError,
    testing::Values(
        ErrorCase{"FirstLineWithoutGroup11",
                  Kind::Drawing,
                  kLineWithoutEndX,
                  Edit::None,
                  "",
                  false,
                  "'' is not a valid floating point value",
                  {0, 0, 0}},
        // The pen stays down at the end of the first line: no return to 0,0.
        ErrorCase{"ValueThatIsNoNumberAfterALine",
                  Kind::Drawing,
                  Dxf().line(0, 0, 0.5, 0).lines({"  0", "LINE", "  8", "0", " 10", "abc"}).text(),
                  Edit::None,
                  "",
                  false,
                  "'abc' is not a valid floating point value",
                  {0.5, 0, 0}},
        ErrorCase{"DecimalsNotADigit",
                  Kind::Drawing,
                  Dxf().line(0, 0, 0.5, 0).text(),
                  Edit::Decimals,
                  "x",
                  false,
                  "' ' is not a valid integer value",
                  {0, 0, 0}},
        ErrorCase{"JobEditNotANumberWithAStopPending",
                  Kind::Drawing,
                  Dxf().line(0, 0, 0.5, 0).text(),
                  Edit::WorkFeed,
                  "2.5",
                  true,
                  "'2.5' is not a valid floating point value",
                  {0, 0, 0}},
        ErrorCase{"ThreeDLineWithoutGroup31",
                  Kind::Drawing3d,
                  Dxf()
                      .lines({"  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 30", "0", " 11",
                              "1", " 21", "1"})
                      .text(),
                  Edit::None,
                  "",
                  false,
                  "'' is not a valid floating point value",
                  {0, 0, 0}},
        // The pending STOP keeps the tool where it is; the error ends the job all the same.
        ErrorCase{"FirstPointWithoutGroup10WithAStopPending",
                  Kind::Drilling,
                  Dxf().lines({"  0", "POINT", "  8", "0", " 20", "1"}).text(),
                  Edit::None,
                  "",
                  true,
                  "'' is not a valid floating point value",
                  {0, 0, 0}},
        ErrorCase{"HoleDepthNotANumber",
                  Kind::Drilling,
                  Dxf().point(0.5, 0).text(),
                  Edit::HoleDepth,
                  "1.5",
                  false,
                  "'1.5' is not a valid floating point value",
                  {0, 0, 0}}),
    CaseName());

// --- a start while a job runs -------------------------------------------------------------------

struct SecondStartCase {
  const char* name;
  Kind kind;
  std::string dxf;
  // Same counting as for the STOP cases: 11680 is in mid-circle, 4034 in the stroke of the hole.
  std::size_t writes_before_click;
  Moves moves;  // of the one job
};

class SecondStart : public JobStart, public testing::WithParamInterface<SecondStartCase> {};

// The second click is made from inside the running job, on the same start button, and must leave
// the one job's moves as they would be without it.
TEST_P(SecondStart, IsRefusedWithoutEffect) {
  const SecondStartCase& c = GetParam();
  use_file(c.dxf);
  bool clicked = false;
  std::uint8_t running_after_click = 0;
  program.after_writes(c.writes_before_click, [&] {
    clicked = true;
    (c.kind == Kind::Drilling ? form().B_drill : form().B_risov)->Click();
    // Read directly after the click: a second job that ran to its end inside the click would have
    // cleared the flag, and this would be 0.
    running_after_click = state().flags.job_running;
  });
  run_job(c.kind);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(running_after_click, 1);
  // The full list is compared, so moves of a second job would show whether they came in the middle
  // or at the end.
  EXPECT_EQ(moves(), c.moves);
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_TRUE(messages().empty());
}

// The circle starts and ends at its rightmost point, centre 1 plus radius 1, so the whole turn
// appears as a single work move to (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondStart,
    testing::Values(SecondStartCase{"DrawingDuringACircle",
                                    Kind::Drawing,
                                    Dxf().circle(1, 1, 1).text(),
                                    11680,
                                    {move_to(kZUp, 0, 0, 1), move_to(kRapid, 2, 1, 1),
                                     move_to(kZDown, 2, 1, 0), move_to(kWork, 2, 1, 0),
                                     move_to(kZUp, 2, 1, 1), move_to(kRapid, 0, 0, 1)}},
                    SecondStartCase{"DrillingDuringAHole",
                                    Kind::Drilling,
                                    Dxf().point(0.5, 0).text(),
                                    4034,
                                    {move_to(kZUp, 0, 0, 1), move_to(kRapid, 0.5, 0, 1),
                                     move_to(kZUp, 0.5, 0, 0.2), move_to(kZDown, 0.5, 0, -0.5),
                                     move_to(kZUp, 0.5, 0, 1), move_to(kRapid, 0, 0, 1)}}),
    CaseName());

// --- the return to 0,0 --------------------------------------------------------------------------

struct ReturnCase {
  const char* name;
  Kind kind;
  bool file_exists;
  bool return_to_origin;  // CB_vozvrat
  Moves moves;
};

// Covers the end of a job with and without the return, and the same end when the file is gone,
// where the lift and the return still take place.
class ReturnToOrigin : public JobStart, public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToOrigin, FollowsTheJobWhenChecked) {
  const ReturnCase& c = GetParam();
  // Puts the tool at the start of the line in the file below, so the job needs no approach and its
  // first expected move is the work move to (1, 1).
  form().move_to_xy(0.5, 0.25, 100);
  form().CB_vozvrat->SetChecked(c.return_to_origin);
  const std::string path = use_file(Dxf().line_3d(0.5, 0.25, 0, 1, 1, 0).text());
  // Removed only after it was chosen: the name stays in the form while the file is gone.
  if (!c.file_exists) std::filesystem::remove(path);
  form().Show();  // the focus goes to a control of a shown window
  // The focus is put on another edit first; otherwise finding it on name_files later would not
  // prove that the program moved it there.
  form().e_sped->SetFocus();
  run_job(c.kind);
  EXPECT_EQ(moves(), c.moves);
  if (c.file_exists) {
    EXPECT_TRUE(messages().empty());
  } else {
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kMissingFileText);
    EXPECT_TRUE(form().name_files->Focused());
  }
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_TRUE(motors_off());
}

// From Z 0 the return is always a lift to 1 and then a rapid move to 0,0. With CB_vozvrat off
// neither is made: the drawing ends with the pen down, and a missing file gives no moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnToOrigin,
    testing::Values(
        ReturnCase{"DrawingLiftsAndReturns",
                   Kind::Drawing,
                   true,
                   true,
                   {move_to(kWork, 1, 1, 0), move_to(kZUp, 1, 1, 1), move_to(kRapid, 0, 0, 1)}},
        ReturnCase{
            "DrawingWithoutReturnStaysDown", Kind::Drawing, true, false, {move_to(kWork, 1, 1, 0)}},
        ReturnCase{"ThreeDLiftsAndReturns",
                   Kind::Drawing3d,
                   true,
                   true,
                   {move_to(kWork, 1, 1, 0), move_to(kZUp, 1, 1, 1), move_to(kRapid, 0, 0, 1)}},
        ReturnCase{"MissingFileLiftsAndReturns",
                   Kind::Drawing,
                   false,
                   true,
                   {move_to(kZUp, 0.5, 0.25, 1), move_to(kRapid, 0, 0, 1)}},
        ReturnCase{"MissingFileWithoutReturnMovesNothing", Kind::Drawing, false, false, {}},
        ReturnCase{"MissingThreeDFileLiftsAndReturns",
                   Kind::Drawing3d,
                   false,
                   true,
                   {move_to(kZUp, 0.5, 0.25, 1), move_to(kRapid, 0, 0, 1)}},
        // The drilling job has made the start place its origin before it looks for the file.
        ReturnCase{"MissingDrillingFileLiftsOnly",
                   Kind::Drilling,
                   false,
                   true,
                   {move_to(kZUp, 0.5, 0.25, 1)}}),
    CaseName());

}  // namespace
}  // namespace job_runs

// The job tab's handlers: the program kind, the file choice, and the two start sequences
// "Рисовать" and "Сверлить".
//
// A start sequence marks the job as running, works the file, returns to 0,0 when so set, and
// ends by clearing the job modes and the stop flag, switching the motors off when so set and
// marking the job as finished. A sequence that an error (a conversion, a file that cannot be
// read) cuts short ends the same way, without the return, and the error then goes on to the
// application's error report. A start while a job runs is refused.
#include "app/Unit1.h"
#include "app/number_text.h"
#include "views/Unit5.h"

namespace {

constexpr int kDxfPage = 0;  // PageControl2: "AutoCAD DXF"; any other page is "Gerber RS274-GBR"

constexpr const char* kDxfFilter = "файлы AutoCad DXF|*.dxf|";
constexpr const char* kGerberFilter = "файлы Gerber RS274 GBR|*.gbr|";
constexpr const char* kDrillFilter = "файл сверления DRL |*.drl|";

}  // namespace

void TForm1::ProgramsChange(TObject*) {
  const int kind = Programs->ItemIndex();
  if (kind != kDrawingProgram && kind != kDrillingProgram) return;
  const bool drilling = kind == kDrillingProgram;
  B_risov->SetVisible(!drilling);
  vcl::TControl* const drilling_controls[] = {B_drill, Label17, e_glubs, Label26};
  for (vcl::TControl* control : drilling_controls) control->SetVisible(drilling);
  if (drilling) Label17->SetCaption("глуб. отв.");
}

void TForm1::change_nameClick(TObject*) {
  const bool dxf_page = PageControl2->ActivePageIndex() == kDxfPage;
  if (dxf_page) {
    OpenFile->Filter = kDxfFilter;
  } else if (Programs->ItemIndex() <= kDrawingProgram) {
    OpenFile->Filter = kGerberFilter;
  } else if (Programs->ItemIndex() == kDrillingProgram) {
    OpenFile->Filter = kDrillFilter;
  }
  if (!OpenFile->Execute()) return;

  if (dxf_page) {
    name_files->SetText(OpenFile->FileName);
    video_dxf();
    return;
  }
  Edit15->SetText(OpenFile->FileName);
  get_app();
  const bool gerber = gerber::gerber_file_name(Edit15->Text());
  B_drill->SetVisible(!gerber);
  B_risov->SetVisible(gerber);
  Button10Click(this);
}

void TForm1::end_job() {
  state.gerber.mode_gbr_job = 0;
  state.gerber.mode_drl_job = 0;
  state.flags.stop_flag = 0;
  if (off_drv->Checked()) motors_off();
  state.flags.job_running = 0;
}

void TForm1::return_to_origin() {
  if (!CB_vozvrat->Checked()) return;
  down_up(state.job.z_idle, state.job.feed_z_up);
  move_to_xy(0, 0, state.job.feed_xy_rapid);
}

void TForm1::run_start_sequence(const std::function<void()>& sequence) {
  if (state.flags.job_running != 0) return;
  state.flags.job_running = 1;
  try {
    sequence();
  } catch (...) {
    end_job();
    throw;
  }
  end_job();
}

void TForm1::B_risovClick(TObject*) {
  run_start_sequence([this] {
    vcl::TImage& image = *Rab_stol->Image1;
    image.ClearPicture();
    image.Canvas()->Brush.Color = vcl::clWhite;
    zoom_pict();
    if (PageControl2->ActivePageIndex() == kDxfPage) {
      state.gerber.mode_gbr_job = 0;
      if (CB_3d_dxf->Checked()) {
        risunok_3d();
      } else {
        risunok();
      }
    } else {
      state.gerber.set_mode(gerber::Mode::gerber_job);
      state.gerber.g54_pending = 0;
      risunok_gbr();
    }
    return_to_origin();
  });
}

void TForm1::B_drillClick(TObject*) {
  run_start_sequence([this] {
    state.gerber.mode_gbr_job = 0;
    state.job.drill_depth = fixed_point_value(e_glubs->Text());
    state.job.z_idle = fixed_point_value(e_pero->Text());
    state.job.feed_z_up = fixed_point_value(e_sped_up->Text());
    vcl::TImage& image = *Rab_stol->Image1;
    image.ClearPicture();
    image.Canvas()->Brush.Color = vcl::clWhite;
    down_up(state.job.z_idle, state.job.feed_z_up);
    Rab_stol->TrackBar1Change(this);
    if (PageControl2->ActivePageIndex() == kDxfPage) {
      state.gerber.mode_drl_job = 0;
      go_drill();
    } else {
      state.gerber.set_mode(gerber::Mode::drill_job);
      risunok_gbr();
    }
    return_to_origin();
  });
}

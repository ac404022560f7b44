// The Gerber and Excellon preview on the file preview window: a first pass of the interpreter at
// scale 1 gathers the extents of the drawing, a second one draws it at the scale that fits them
// into the image, over a grid of 10 units. It dispatches no messages, and does nothing while a
// job runs, so that the job's mode and the interpreter's state stay as the job has them.
#include "app/Unit1.h"
#include "jobs/gerber_interpreter.h"
#include "views/preview_grid.h"
#include "views/video.h"

void TForm1::Button10Click(TObject*) {
  if (state.flags.job_running != 0) return;
  if (!Form2->Visible()) Form2->Show();
  Form2->SetFocus();
  gerber::InterpreterState& interpreter = state.gerber;
  interpreter.set_mode(gerber::gerber_file_name(Edit15->Text()) ? gerber::Mode::gerber_view
                                                                : gerber::Mode::drill_view);
  interpreter.preview_max_x = gerber::kPreviewStartExtent;
  interpreter.preview_max_y = gerber::kPreviewStartExtent;
  interpreter.preview_scale = 1.0;
  video_gbr();

  vcl::TImage& image = *Form2->Image1;
  const int height = image.Height();
  interpreter.preview_scale = gerber::preview_fit_scale(interpreter, image.Width(), height);
  image.ClearPicture();
  vcl::TCanvas& canvas = *image.Canvas();
  draw_preview_grid(canvas, interpreter.preview_scale, height, gerber::preview_pixel);
  canvas.MoveTo(0, height);
  video_gbr();
}

void TForm1::CheckBox14Click(TObject*) {
  Button10Click(this);
}

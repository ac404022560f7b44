// The drilling job of DXF files: one hole at every POINT entity, in file order. The place where
// the tool stands when the job starts is the origin of the drawing in X and Y; Z 0 is the
// surface from which the hole depth counts.
#include <fstream>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"

namespace {

constexpr double kApproachHeightMm = 0.2;  // the fast approach ends this far above Z 0

}  // namespace

void TForm1::go_drill() {
  using namespace dxf::drilling;
  state.axes.cur_x = 0;
  state.axes.cur_y = 0;
  state.job.feed_xy_work = fixed_point_value(e_sped->Text());
  state.job.feed_xy_rapid = fixed_point_value(e_sped2->Text());
  state.job.z_idle = fixed_point_value(e_pero->Text());
  state.job.feed_z_up = fixed_point_value(e_sped_up->Text());
  state.job.feed_z_down = fixed_point_value(e_sped_dow->Text());
  state.job.drill_depth = fixed_point_value(e_glubs->Text());

  std::ifstream file;
  if (!open_job_file(file)) return;
  {
    // No stop test: after a STOP the rest of the file is read through without motion.
    dxf::Reader reader(file, name_files->Text(), kinds);
    while (reader.next()) {
      const double x = reader.value(slot_10);
      const double y = reader.value(slot_20);
      if (state.axes.cur_x != x || state.axes.cur_y != y) {
        pen_up();
        move_to_xy(x, y, state.job.feed_xy_rapid);
      }
      down_up(kApproachHeightMm, state.job.feed_z_up);
      down_up(-state.job.drill_depth, state.job.feed_z_down);
    }
  }
  file.close();
  pen_up();
  if (CB_vozvrat->Checked()) move_to_xy(0, 0, state.job.feed_xy_rapid);
}

// The DXF drawing jobs: `risunok` draws LINE, CIRCLE and ARC entities with pen-up and pen-down
// moves, `risunok_3d` runs every LINE as two straight moves in X, Y and Z. Both work the file
// named by name_files one entity after another, straight from the file.
#include <cmath>
#include <fstream>

#include "app/Unit1.h"
#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"
#include "jobs/job_rounding.h"
#include "platform/files.h"
#include "vcl/math.h"
#include "vcl/sysutils.h"

namespace {

constexpr const char* kMissingFileText = "такого файла не существует";
constexpr double kStartToleranceMm = 0.01;  // in X and in Y apart; exactly 0.01 counts as there
constexpr double kPi = 3.14159;             // five decimals, as the drawings were made with
constexpr int kLastCircleDegree = 360;      // 361 chord ends, from 0 to 360 degrees

double radians(double degrees) {
  return degrees * kPi / 180;
}

}  // namespace

bool TForm1::job_file_exists(vcl::TEdit& name_edit) {
  if (platform::file_exists(name_edit.Text())) return true;
  vcl::ShowMessage(kMissingFileText);
  name_edit.SetFocus();
  return false;
}

bool TForm1::open_job_file(std::ifstream& file) {
  if (!job_file_exists(*name_files)) return false;
  file.open(name_files->Text(), std::ios::binary);
  return true;
}

void TForm1::pen_up() {
  down_up(state.job.z_idle, state.job.feed_z_up);
}

void TForm1::pen_down() {
  down_up(0, state.job.feed_z_down);
}

void TForm1::pen_to_start(double x, double y) {
  if (std::fabs(state.axes.cur_x - x) > kStartToleranceMm ||
      std::fabs(state.axes.cur_y - y) > kStartToleranceMm) {
    pen_up();
    move_to_xy(x, y, state.job.feed_xy_rapid);
  }
}

void TForm1::risunok() {
  using namespace dxf::job_2d;
  get_rejim();
  std::ifstream file;
  if (!open_job_file(file)) return;
  dxf::Reader reader(file, name_files->Text(), kinds,
                     [this] { return state.flags.stop_flag != 0; });
  while (const auto kind = reader.next()) {
    const int decimals = vcl::StrToInt(MaskEdit1->Text());  // read anew for every entity
    const auto value = [&](Slot slot) { return job_rounding(reader.value(slot), decimals); };
    const double work = state.job.feed_xy_work;
    if (*kind == line) {
      const double x1 = value(slot_10), y1 = value(slot_20);
      const double x2 = value(slot_11_40), y2 = value(slot_21);
      pen_to_start(x1, y1);
      if (state.axes.cur_x != x2 || state.axes.cur_y != y2) {
        pen_down();
        move_to_xy(x2, y2, work);
      }
    } else if (*kind == circle) {
      const double cx = value(slot_10), cy = value(slot_20), r = value(slot_11_40);
      pen_to_start(cx + r, cy);
      pen_down();
      for (int i = 0; i <= kLastCircleDegree; ++i) {
        move_to_xy(cx + r * std::cos(radians(i)), cy + r * std::sin(radians(i)), work);
      }
    } else {
      const double cx = value(slot_10), cy = value(slot_20), r = value(slot_arc_40);
      const double a1 = value(slot_50);
      double a2 = value(slot_51);
      pen_to_start(cx + r * std::cos(radians(a1)), cy + r * std::sin(radians(a1)));
      pen_down();
      if (a1 > a2) a2 += 360;
      const std::int64_t last = vcl::Round(a2);
      for (std::int64_t i = vcl::Round(a1); i <= last; ++i) {
        const double angle = radians(static_cast<double>(i));
        move_to_xy(cx + r * std::cos(angle), cy + r * std::sin(angle), work);
      }
    }
  }
}

void TForm1::risunok_3d() {
  using namespace dxf::job_3d;
  get_rejim();
  std::ifstream file;
  if (!open_job_file(file)) return;
  dxf::Reader reader(file, name_files->Text(), kinds,
                     [this] { return state.flags.stop_flag != 0; });
  while (reader.next()) {
    const int decimals = vcl::StrToInt(MaskEdit1->Text());
    const auto value = [&](Slot slot) { return job_rounding(reader.value(slot), decimals); };
    const double x1 = value(slot_10), y1 = value(slot_20), z1 = value(slot_30);
    const double x2 = value(slot_11), y2 = value(slot_21), z2 = value(slot_31);
    move_to_xyz(x1, y1, z1, state.job.feed_xy_work);
    move_to_xyz(x2, y2, z2, state.job.feed_xy_work);
  }
}

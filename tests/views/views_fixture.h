// Shared helpers of the view tests: a program on a table of a chosen size, and pixel probes of
// the table picture and the working-table window.
#pragma once

#include <string>

#include "harness/program_harness.h"
#include "views/Unit5.h"

namespace views_test {

// The sample settings with the table's travel in X and Y replaced.
inline std::string cfg_with_table(int x_mm, int y_mm) {
  return host::sample_cfg_ini_with(
      {{"x_gab", std::to_string(x_mm)}, {"y_gab", std::to_string(y_mm)}});
}

inline harness::ProgramOptions table_options(int x_mm, int y_mm) {
  harness::ProgramOptions options;
  options.cfg_ini = cfg_with_table(x_mm, y_mm);
  return options;
}

inline vcl::TCanvas& picture(harness::Program& program) {
  return *program.form().table_bitmap->Canvas();
}
inline vcl::TCanvas& image() {
  return *Rab_stol->Image1->Canvas();
}

// Pixels of `colour` in column x from row `top` to row `bottom` (both included): the width of a
// horizontal line crossing there.
inline int run_in_column(const vcl::TCanvas& canvas, int x, int top, int bottom,
                         vcl::TColor colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) count += canvas.Pixel(x, y) == colour;
  return count;
}

// Places the tool without a move and starts the trace there: "очистить" redraws the picture and
// leaves both pens at the current position.
inline void start_trace_at(harness::Program& program, double x_mm, double y_mm) {
  program.state().axes.cur_x = x_mm;
  program.state().axes.cur_y = y_mm;
  Rab_stol->Button2->Click();
}

}  // namespace views_test

// The pixels of the file preview window's picture, for the preview tests.
#pragma once

#include <vector>

#include "vcl/graphics.h"
#include "views/video.h"

namespace job_runs {

inline vcl::TCanvas& preview() {
  return *Form2->Image1->Canvas();
}

// A pixel of `colour` in column x within a row of y (lines drawn at a slant may fall on the
// row above or below the one computed).
inline bool near_row(int x, int y, vcl::TColor colour) {
  for (int row = y - 1; row <= y + 1; ++row) {
    if (preview().Pixel(x, row) == colour) return true;
  }
  return false;
}

// A pixel of `colour` within one pixel of (x, y) either way.
inline bool near(int x, int y, vcl::TColor colour) {
  for (int column = x - 1; column <= x + 1; ++column) {
    if (near_row(column, y, colour)) return true;
  }
  return false;
}

// Every pixel of the picture, row by row.
inline std::vector<vcl::TColor> all_pixels() {
  std::vector<vcl::TColor> pixels;
  for (int y = 0; y < preview().PictureHeight(); ++y) {
    for (int x = 0; x < preview().PictureWidth(); ++x) pixels.push_back(preview().Pixel(x, y));
  }
  return pixels;
}

inline int count_of(vcl::TColor colour) {
  int count = 0;
  for (const vcl::TColor pixel : all_pixels()) count += pixel == colour;
  return count;
}

}  // namespace job_runs

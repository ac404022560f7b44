// Fonts: the desktop faces the windows were laid out for, the face that stands in for them, and
// the conversion of the toolkit's font description into Qt's.
#include <QFont>

#include <algorithm>
#include <cstdlib>

#include "qt_glue.h"

namespace vcl {

namespace {

constexpr const char* kDesktopFaces[] = {"MS Sans Serif", "Tahoma", "Arial"};
constexpr const char* kStandIn = "DejaVu Sans Condensed";

// The desktop turns points into pixels at 96 pixels per inch, whatever the screen: the windows'
// 8-point face is 11 pixels high.
constexpr int kDesktopPixelsPerInch = 96;

// The stand-in's width as a Qt stretch (the regular face is 100, the condensed stand-in itself
// 87). The windows were laid out for narrower faces than the stand-in: at this width, and at the
// heights designed, their widest texts fit their places: a coordinate in bold such as
// "X=-150,0025" in its 80-pixel status-bar panel, the fastest jog speed "14,286" before its unit.
constexpr int kStandInStretch = 68;

bool is_desktop_face(const std::string& name) {
  return std::any_of(std::begin(kDesktopFaces), std::end(kDesktopFaces),
                     [&name](const char* face) { return name == face; });
}

// Rounded to the nearest pixel, as the desktop rounds: 8 points are 11 pixels, 10 are 13.
int pixels_of_points(int points) {
  return (points * kDesktopPixelsPerInch + 36) / 72;
}

}  // namespace

void substitute_desktop_fonts() {
  for (const char* face : kDesktopFaces) QFont::insertSubstitution(face, kStandIn);
}

QFont to_qfont(const TFont& font, bool antialiased) {
  QFont result(to_qstring(font.Name));
  const int pixels = font.Size > 0 ? pixels_of_points(font.Size) : std::abs(font.Height);
  result.setPixelSize(std::max(1, pixels));
  if (is_desktop_face(font.Name)) result.setStretch(kStandInStretch);
  result.setBold(font.Bold);
  if (!antialiased) result.setStyleStrategy(QFont::NoAntialias);
  return result;
}

}  // namespace vcl

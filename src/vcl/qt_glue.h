// Conversions between the toolkit's types and Qt's; used by the toolkit's own sources only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

#include "controls.h"
#include "forms.h"
#include "graphics.h"

namespace vcl {

inline QString to_qstring(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string to_std(const QString& text) {
  return text.toStdString();
}

inline QColor to_qcolor(TColor color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
inline TColor from_qrgb(QRgb rgb) {
  return RGB(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
             static_cast<std::uint8_t>(qBlue(rgb)));
}

// The desktop faces are drawn in a stand-in face from then on; called before any window is made.
void substitute_desktop_fonts();
// Size in points when set (at the desktop's 96 pixels per inch), else the height in pixels; the
// desktop faces narrowed to the widths the windows were laid out for. Canvases draw text without
// antialiasing.
QFont to_qfont(const TFont& font, bool antialiased = true);

// Fills the rectangle (clipped to the picture) with an opaque colour: written straight into a
// 32-bit picture, through a painter into any other.
void fill_pixels(QImage& picture, const QRect& rect, const QColor& color);

// The Qt parent of a new control's widget.
inline QWidget* client_of(const TWinControl* parent) {
  return parent != nullptr ? parent->client() : nullptr;
}

// Whether the operator could reach the control: enabled (with its parents) and not hidden by the
// program (itself or a parent up to its form; the page shown does not matter).
bool operator_can_reach(const TControl& control);

// One key typed by the operator into `window`: press and release sent to the widget that has
// the window's focus (the window itself when none has), so the key preview sees it first.
void type_key(QWidget* window, QChar key);

}  // namespace vcl

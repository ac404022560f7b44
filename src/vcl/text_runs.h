// Canvas text from cached glyphs. Each character's glyph, advance and pixels are looked up once
// per font, and each pair of adjacent characters is checked once against the shaping of the
// pair; a text whose pairs all shape as their characters alone (no kerning, no ligature) is laid
// out from those advances and its glyphs' pixels are set straight into the picture, the same
// pixels that shaping and drawing it would set. Any other text is shaped and drawn as usual.
// Used by the toolkit's canvases only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace vcl {

struct TFont;

class FontRuns;

// The cached glyphs of a canvas font (canvases draw text without antialiasing).
FontRuns& font_runs(const TFont& font);

// Pixels that the text advances in the font, as QFontMetrics::horizontalAdvance.
int text_width(FontRuns& runs, const QString& text);
// The font's ascent and line height in pixels.
int text_ascent(const FontRuns& runs);
int text_height(const FontRuns& runs);
// Draws the text on the picture with its left end at `x` and its baseline at `baseline`.
void draw_text(FontRuns& runs, QImage& picture, int x, int baseline, const QString& text,
               const QColor& color);

}  // namespace vcl

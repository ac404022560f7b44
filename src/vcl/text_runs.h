// Canvas text from cached glyphs. Each character's glyph, advance and pixels are looked up once
// per font, and each pair of adjacent characters is checked once against the shaping of the
// pair; a text whose pairs all shape as their characters alone (no kerning, no ligature) is laid
// out from those advances and its glyphs' pixels are set straight into the picture, the same
// pixels that shaping and drawing it would set. Any other text is shaped and drawn as usual.
// ASCII characters and their pairs are looked up in flat tables, read straight from the UTF-8
// text: the display draws its coordinates while a motor steps. Used by the toolkit's canvases
// only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

struct TFont;

class FontRuns;

// The cached glyphs of a canvas font (canvases draw text without antialiasing).
FontRuns& font_runs(const TFont& font);

// The font's ascent and line height in pixels.
int text_ascent(const FontRuns& runs);
int text_height(const FontRuns& runs);

// A UTF-8 text in a font, laid out once: from the cached glyphs where it can be, else shaped.
class LaidOutText {
 public:
  LaidOutText(FontRuns& runs, const std::string& utf8);

  // Pixels that the text advances, as QFontMetrics::horizontalAdvance.
  int width() const;
  // Draws the text on the picture with its left end at `x` and its baseline at `baseline`.
  void draw(QImage& picture, int x, int baseline, const QColor& color) const;

 private:
  // A glyph's pixels and its origin's distance from the text's origin, in 1/64 pixel.
  struct PlacedGlyph {
    const std::vector<QPoint>* pixels = nullptr;
    std::int64_t offset_64 = 0;
  };
  static constexpr std::size_t kMaxCached = 64;  // characters; a longer text is shaped

  // False when a character of the text, or a pair of them, needs shaping.
  bool lay_out();

  FontRuns& runs_;
  const std::string& utf8_;
  std::array<PlacedGlyph, kMaxCached> placed_;
  std::size_t count_ = 0;
  std::int64_t advance_64_ = 0;
  bool cached_ = false;
};

}  // namespace vcl

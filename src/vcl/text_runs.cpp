// Canvas text from cached glyphs: the per-font tables of glyphs, advances, pixels and checked
// pairs, and the drawing of a text from them.
#include "text_runs.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "graphics.h"
#include "qt_glue.h"

namespace vcl {

namespace {

// A text laid out from cached glyphs: each glyph's pixels and its origin's distance from the
// text's origin, in 1/64 pixel.
struct PlacedGlyph {
  const std::vector<QPoint>* pixels;
  std::int64_t offset_64;
};

}  // namespace

class FontRuns {
 public:
  // The digits, signs and separators of numbers are looked up at once, with all their pairs.
  explicit FontRuns(const TFont& font)
      : key_(font), font_(to_qfont(font, false)), raw_(QRawFont::fromFont(font_)) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    for (QChar c : QStringLiteral("0123456789+-.,=% ")) glyph_of(c);
  }

  bool is_for(const TFont& font) const {
    return font.Name == key_.Name && font.Height == key_.Height && font.Size == key_.Size &&
           font.Bold == key_.Bold;
  }
  const QFont& font() const { return font_; }
  int ascent() const { return ascent_; }
  int height() const { return height_; }

  // False when a character of the text, or a pair of them, needs shaping.
  bool lay_out(const QString& text, std::vector<PlacedGlyph>& placed, std::int64_t& advance_64) {
    placed.clear();
    advance_64 = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const Glyph* glyph = glyph_of(text[i]);
      if (glyph == nullptr || (i > 0 && !pair_plain(text[i - 1], text[i]))) return false;
      placed.push_back({&glyph->pixels, advance_64});
      advance_64 += glyph->advance_64;
    }
    return true;
  }

 private:
  struct Glyph {
    quint32 index = 0;
    std::int64_t advance_64 = 0;
    // The pixels it sets, from its origin on the baseline. A glyph without antialiasing sets
    // whole pixels from the floor of its origin, wherever the origin lies inside a pixel.
    std::vector<QPoint> pixels;
  };
  struct Shaped {
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  // The glyph of a character that shapes alone as its font's glyph; null otherwise. A new
  // character's pairs with every character known are checked at once, so that drawing a text
  // seldom meets a pair still to check.
  const Glyph* glyph_of(QChar c) {
    auto found = glyphs_.find(c.unicode());
    if (found != glyphs_.end()) return found->second ? &*found->second : nullptr;
    std::optional<Glyph> glyph = look_up(c);
    const bool known = glyph.has_value();
    glyphs_.emplace(c.unicode(), std::move(glyph));
    if (!known) return nullptr;
    for (const auto& [other, other_glyph] : glyphs_) {
      if (!other_glyph) continue;
      pair_plain(QChar(other), c);
      pair_plain(c, QChar(other));
    }
    return &*glyphs_.find(c.unicode())->second;
  }

  std::optional<Glyph> look_up(QChar c) {
    if (c.isSurrogate() || !raw_.isValid()) return std::nullopt;
    quint32 index = 0;
    int count = 1;
    if (!raw_.glyphIndexesForChars(&c, 1, &index, &count) || count != 1 || index == 0) {
      return std::nullopt;
    }
    QPointF advance;
    if (!raw_.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::SeparateAdvances)) {
      return std::nullopt;
    }
    // The character twice shapes into its glyph twice, one advance apart.
    const std::optional<Shaped> twice = shape(QString(c) + c);
    const std::int64_t advance_64 = qRound64(advance.x() * 64);
    if (!twice || twice->glyphs != QList<quint32>{index, index} ||
        qRound64((twice->positions[1].x() - twice->positions[0].x()) * 64) != advance_64) {
      return std::nullopt;
    }
    return Glyph{index, advance_64, pixels_of(index)};
  }

  // Whether the pair shapes as its two glyphs, the second one the first's advance on.
  bool pair_plain(QChar first, QChar second) {
    const std::uint32_t key =
        (static_cast<std::uint32_t>(first.unicode()) << 16) | second.unicode();
    auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    const Glyph& a = *glyph_of(first);
    const Glyph& b = *glyph_of(second);
    const std::optional<Shaped> both = shape(QString(first) + second);
    const bool plain =
        both && both->glyphs == QList<quint32>{a.index, b.index} &&
        qRound64((both->positions[1].x() - both->positions[0].x()) * 64) == a.advance_64;
    pairs_.emplace(key, plain);
    return plain;
  }

  // The glyphs and their positions as the font shapes the text.
  std::optional<Shaped> shape(const QString& text) const {
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1) return std::nullopt;
    return Shaped{runs.front().glyphIndexes(), runs.front().positions()};
  }

  // The pixels that the glyph sets, drawn once in black on white with room all round.
  std::vector<QPoint> pixels_of(quint32 index) const {
    const int room = 2 * height_ + 4;
    QImage scratch(3 * room, 3 * room, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
      QGlyphRun run;
      run.setRawFont(raw_);
      run.setGlyphIndexes({index});
      run.setPositions({QPointF(0, 0)});
      QPainter painter(&scratch);
      painter.setPen(Qt::black);
      painter.drawGlyphRun(QPointF(room, room), run);
    }
    std::vector<QPoint> pixels;
    const QRgb white = QColor(Qt::white).rgb();
    for (int y = 0; y < scratch.height(); ++y) {
      for (int x = 0; x < scratch.width(); ++x) {
        if (scratch.pixel(x, y) != white) pixels.emplace_back(x - room, y - room);
      }
    }
    return pixels;
  }

  TFont key_;
  QFont font_;
  QRawFont raw_;
  int ascent_ = 0;
  int height_ = 0;
  std::unordered_map<char16_t, std::optional<Glyph>> glyphs_;
  std::unordered_map<std::uint32_t, bool> pairs_;
};

FontRuns& font_runs(const TFont& font) {
  static std::vector<std::unique_ptr<FontRuns>> fonts;
  for (const std::unique_ptr<FontRuns>& runs : fonts) {
    if (runs->is_for(font)) return *runs;
  }
  fonts.push_back(std::make_unique<FontRuns>(font));
  return *fonts.back();
}

int text_width(FontRuns& runs, const QString& text) {
  std::vector<PlacedGlyph> placed;
  std::int64_t advance_64 = 0;
  if (!runs.lay_out(text, placed, advance_64)) {
    return QFontMetrics(runs.font()).horizontalAdvance(text);
  }
  return static_cast<int>((advance_64 + 32) >> 6);  // to the nearest pixel, halves up
}

int text_ascent(const FontRuns& runs) {
  return runs.ascent();
}
int text_height(const FontRuns& runs) {
  return runs.height();
}

void draw_text(FontRuns& runs, QImage& picture, int x, int baseline, const QString& text,
               const QColor& color) {
  std::vector<PlacedGlyph> placed;
  std::int64_t advance_64 = 0;
  const QImage::Format format = picture.format();
  const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                      format == QImage::Format_ARGB32_Premultiplied;
  if (!direct || !runs.lay_out(text, placed, advance_64)) {
    QPainter painter(&picture);
    painter.setFont(runs.font());
    painter.setPen(color);
    painter.drawText(x, baseline, text);
    return;
  }
  const QRgb rgb = color.rgb();
  for (const PlacedGlyph& glyph : placed) {
    const int origin = x + static_cast<int>(glyph.offset_64 >> 6);  // floor: offsets are >= 0
    for (const QPoint& pixel : *glyph.pixels) {
      const int px = origin + pixel.x();
      const int py = baseline + pixel.y();
      if (picture.valid(px, py)) reinterpret_cast<QRgb*>(picture.scanLine(py))[px] = rgb;
    }
  }
}

}  // namespace vcl

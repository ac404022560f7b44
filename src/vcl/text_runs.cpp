// Canvas text from cached glyphs: the per-font tables of glyphs, advances, pixels and checked
// pairs, and the drawing of a text from them.
#include "text_runs.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "graphics.h"
#include "pixel_rows.h"
#include "qt_glue.h"

namespace vcl {

namespace {

// The next UTF-16 code unit of a UTF-8 text, read from `at` on; false at bytes that start no
// character of the Basic Multilingual Plane, or start one in more bytes than it needs.
bool next_unit(const std::string& utf8, std::size_t& at, char16_t& unit) {
  const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1;
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else {
    return false;
  }
  if (at + length > utf8.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t least = length == 1 ? 0 : length == 2 ? 0x80 : 0x800;
  if (code < least || (code >= 0xD800 && code <= 0xDFFF)) return false;
  at += length;
  unit = static_cast<char16_t>(code);
  return true;
}

}  // namespace

class FontRuns {
 public:
  // The digits, signs and separators of numbers are looked up at once, with all their pairs.
  explicit FontRuns(const TFont& font)
      : key_(font), font_(to_qfont(font, false)), raw_(QRawFont::fromFont(font_)) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    ascii_pairs_.fill(-1);
    for (QChar c : QStringLiteral("0123456789+-.,=% ")) glyph_of(c.unicode());
  }

  bool is_for(const TFont& font) const {
    return font.Name == key_.Name && font.Height == key_.Height && font.Size == key_.Size &&
           font.Bold == key_.Bold;
  }
  const QFont& font() const { return font_; }
  int ascent() const { return ascent_; }
  int height() const { return height_; }

  struct Glyph {
    quint32 index = 0;
    std::int64_t advance_64 = 0;
    // The pixels it sets, from its origin on the baseline. A glyph without antialiasing sets
    // whole pixels from the floor of its origin, wherever the origin lies inside a pixel.
    std::vector<QPoint> pixels;
  };

  // The glyph of a character that shapes alone as its font's glyph; null otherwise.
  const Glyph* glyph_of(char16_t c) {
    if (c < kAscii) {
      if (!ascii_known_[c]) {
        ascii_glyphs_[c] = look_up_glyph(c);
        ascii_known_[c] = true;
      }
      return ascii_glyphs_[c];
    }
    return look_up_glyph(c);
  }

  // Whether the pair shapes as its two glyphs, the second one the first's advance on.
  bool pair_plain(char16_t first, char16_t second) {
    if (first >= kAscii || second >= kAscii) return look_up_pair(first, second);
    std::int8_t& known = ascii_pairs_[static_cast<std::size_t>(first) * kAscii + second];
    if (known < 0) known = look_up_pair(first, second) ? 1 : 0;
    return known == 1;
  }

 private:
  static constexpr char16_t kAscii = 128;
  struct Shaped {
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  // The glyph of a character, looked up in the map. A new character's pairs with every
  // character known are checked at once, so that drawing a text seldom meets a pair still to
  // check.
  const Glyph* look_up_glyph(QChar c) {
    auto found = glyphs_.find(c.unicode());
    if (found != glyphs_.end()) return found->second ? &*found->second : nullptr;
    std::optional<Glyph> glyph = look_up(c);
    const bool known = glyph.has_value();
    glyphs_.emplace(c.unicode(), std::move(glyph));
    if (!known) return nullptr;
    for (const auto& [other, other_glyph] : glyphs_) {
      if (!other_glyph) continue;
      pair_plain(other, c.unicode());
      pair_plain(c.unicode(), other);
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

  // Whether the pair shapes as its two glyphs, looked up in the map.
  bool look_up_pair(QChar first, QChar second) {
    const std::uint32_t key =
        (static_cast<std::uint32_t>(first.unicode()) << 16) | second.unicode();
    auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    const Glyph& a = *glyph_of(first.unicode());
    const Glyph& b = *glyph_of(second.unicode());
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
  std::array<const Glyph*, kAscii> ascii_glyphs_{};
  std::array<bool, kAscii> ascii_known_{};
  std::array<std::int8_t, kAscii * kAscii> ascii_pairs_{};  // -1: not checked yet
};

FontRuns& font_runs(const TFont& font) {
  static std::vector<std::unique_ptr<FontRuns>> fonts;
  for (const std::unique_ptr<FontRuns>& runs : fonts) {
    if (runs->is_for(font)) return *runs;
  }
  fonts.push_back(std::make_unique<FontRuns>(font));
  return *fonts.back();
}

int text_ascent(const FontRuns& runs) {
  return runs.ascent();
}
int text_height(const FontRuns& runs) {
  return runs.height();
}

LaidOutText::LaidOutText(FontRuns& runs, const std::string& utf8) : runs_(runs), utf8_(utf8) {
  cached_ = lay_out();
}

bool LaidOutText::lay_out() {
  char16_t previous = 0;
  for (std::size_t at = 0; at < utf8_.size();) {
    char16_t c = 0;
    if (!next_unit(utf8_, at, c) || count_ == kMaxCached) return false;
    const FontRuns::Glyph* glyph = runs_.glyph_of(c);
    if (glyph == nullptr || (count_ > 0 && !runs_.pair_plain(previous, c))) return false;
    placed_[count_++] = {&glyph->pixels, advance_64_};
    advance_64_ += glyph->advance_64;
    previous = c;
  }
  return true;
}

int LaidOutText::width() const {
  if (!cached_) return QFontMetrics(runs_.font()).horizontalAdvance(to_qstring(utf8_));
  return static_cast<int>((advance_64_ + 32) >> 6);  // to the nearest pixel, halves up
}

void LaidOutText::draw(QImage& picture, int x, int baseline, const QColor& color) const {
  if (!holds_32bit_pixels(picture) || !cached_) {
    QPainter painter(&picture);
    painter.setFont(runs_.font());
    painter.setPen(color);
    painter.drawText(x, baseline, to_qstring(utf8_));
    return;
  }
  const QRgb rgb = color.rgb();
  const PixelRows pixels(picture);
  for (std::size_t i = 0; i < count_; ++i) {
    const PlacedGlyph& glyph = placed_[i];
    const int origin = x + static_cast<int>(glyph.offset_64 >> 6);  // floor: offsets are >= 0
    for (const QPoint& pixel : *glyph.pixels) {
      pixels.set(origin + pixel.x(), baseline + pixel.y(), rgb);
    }
  }
}

}  // namespace vcl

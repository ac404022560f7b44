// Colours, fonts, canvases and off-screen bitmaps. Drawing uses no antialiasing; pens draw with
// round ends and joins, as the desktop's wide pens do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;

namespace vcl {

// 0x00BBGGRR, as the desktop stores colours.
using TColor = std::uint32_t;
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clBtnFace = RGB(240, 240, 240);
inline constexpr TColor clInfoBk = RGB(255, 255, 225);
constexpr std::uint8_t GetRValue(TColor c) {
  return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(TColor c) {
  return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(TColor c) {
  return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

struct TPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;  // pixels; used when Size is 0
  int Size = 0;     // points; wins over Height when set
  TColor Color = clBlack;
  bool Bold = false;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
};

// A drawing surface on a picture (an off-screen bitmap or the picture of an image control).
class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Lines from the pen position; LineTo leaves the pen at its end.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return pen_pos_; }

  // The ellipse inscribed in the box, outlined with the pen and filled with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Arc of the ellipse inscribed in the box, counter-clockwise on the screen from the ray through
  // (x3, y3) to the ray through (x4, y4); the whole ellipse when the two points coincide. Neither
  // uses nor moves the pen position.
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void FillRect(const TRect& rect);  // with the brush
  void TextOut(int x, int y, const std::string& text);
  // Pixels that TextOut advances the pen by for `text` in the present font.
  int TextWidth(const std::string& text) const;

  TColor Pixel(int x, int y) const;  // outside the picture: clWhite

  // Mapping of this surface as the source of a block copy: one logical unit covers
  // 100 / zoom_percent pixels (100 = one unit per pixel).
  void SetZoomMapping(int zoom_percent) { zoom_percent_ = zoom_percent; }
  int ZoomMapping() const { return zoom_percent_; }

  // Block copy: the rectangle (x, y, w, h) of this surface receives the region (sx, sy, w, h) of
  // `source` in the source's logical units, scaled to fit.
  void BitBlt(int x, int y, int w, int h, const TCanvas& source, int sx, int sy);

  int PictureWidth() const;
  int PictureHeight() const;

 protected:
  TCanvas() = default;
  ~TCanvas();
  // The picture drawn on, and the notice of a changed region (for on-screen pictures).
  virtual QImage* picture() const = 0;
  virtual void changed(const TRect& region);
  // A picture that lasts (a bitmap, an image control's) draws its lines where a dispatch finds
  // room for them while the program waits for a motor step (waiting_work.h); the pen position
  // moves at once, and every other use of the canvas draws what waits first.
  virtual bool defers_lines() const { return false; }
  void draw_waiting() const;

 private:
  void begin(QPainter& painter, const TPen* pen) const;  // no pen: none
  void draw_line(TPoint from, TPoint to, const TPen& pen);
  void draw_waiting_lines();
  struct WaitingLine {
    TPoint from;
    TPoint to;
    TPen pen;
  };
  TPoint pen_pos_;
  int zoom_percent_ = 100;
  std::vector<WaitingLine> waiting_lines_;
};

// An off-screen bitmap; white when created or resized.
class TBitmap final : public TCanvas {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);
  TCanvas* Canvas() { return this; }

  // The picture, with every line drawn that waits.
  QImage& image() const {
    draw_waiting();
    return *image_;
  }

 protected:
  QImage* picture() const override { return image_.get(); }
  bool defers_lines() const override { return true; }

 private:
  void resize(int width, int height);
  std::unique_ptr<QImage> image_;
  int width_ = 0;  // kept apart: a picture with one side 0 holds no pixels
  int height_ = 0;
};

}  // namespace vcl

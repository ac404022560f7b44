// The pixels of a 32-bit picture, found once for many writes: QImage::scanLine checks the
// picture's sharing on every call.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstddef>

namespace vcl {

// Pictures of 32-bit pixels that an opaque colour is written into as it is.
inline bool holds_32bit_pixels(const QImage& image) {
  const QImage::Format format = image.format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

class PixelRows {
 public:
  explicit PixelRows(QImage& image)
      : bits_(image.bits()),
        stride_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()) {}

  bool valid(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  QRgb* row(int y) const {
    return reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_);
  }
  // Sets the pixel when it lies on the picture.
  void set(int x, int y, QRgb rgb) const {
    if (valid(x, y)) row(y)[x] = rgb;
  }

 private:
  uchar* bits_;
  qsizetype stride_;
  int width_;
  int height_;
};

}  // namespace vcl

#include "ui/art/pixel_art.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {

namespace {

// Magnifications made of Scale2x and Scale3x steps, smallest first.
constexpr int Magnifications[] = {2, 3, 4, 6, 8, 9, 12, 16, 18, 24, 27, 32};

// The magnification that reaches `ratio`: one that the ratio divides (so that
// the reduction averages whole blocks) if there is one within four times the
// ratio, else the smallest that reaches it.
int MagnificationFor(double ratio) {
  for (int m : Magnifications) {
    if (m < ratio - 1e-9 || m > 4 * ratio) continue;
    const double quotient = m / ratio;
    if (std::abs(quotient - std::round(quotient)) < 1e-9) return m;
  }
  for (int m : Magnifications)
    if (m >= ratio - 1e-9) return m;
  return Magnifications[std::size(Magnifications) - 1];
}

}  // namespace

QImage ToQImage(const TArgbImage& image) {
  QImage out(image.Width, image.Height, QImage::Format_ARGB32);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) out.setPixel(x, y, image.At(x, y));
  return out;
}

TArgbImage ToArgbImage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  TArgbImage out{argb.width(), argb.height(), std::vector<TArgb>(std::size_t(argb.width()) * std::size_t(argb.height()))};
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) out.At(x, y) = argb.pixel(x, y);
  return out;
}

QImage ImageFromPixelArt(TPixelArtRows rows) { return ToQImage(ArgbFromPixelArt(rows)); }

QImage Scale2x(const QImage& art) { return ToQImage(Scale2x(ToArgbImage(art))); }

QImage Scale3x(const QImage& art) { return ToQImage(Scale3x(ToArgbImage(art))); }

QImage EnlargePixelArt(const QImage& art, QSize deviceSize) {
  if (deviceSize == art.size() || art.isNull()) return art;
  const double ratio = std::max(double(deviceSize.width()) / art.width(),
                                double(deviceSize.height()) / art.height());
  QImage enlarged = art;
  if (ratio > 1) {
    int m = MagnificationFor(ratio);
    while (m % 3 == 0) {
      enlarged = Scale3x(enlarged);
      m /= 3;
    }
    while (m % 2 == 0) {
      enlarged = Scale2x(enlarged);
      m /= 2;
    }
  }
  if (enlarged.size() == deviceSize) return enlarged;
  // Averaging over premultiplied colours keeps transparent pixels from
  // darkening the edges.
  return enlarged.convertToFormat(QImage::Format_ARGB32_Premultiplied)
      .scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace rollcoater

#include "ui/art/pixel_art.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {

namespace {

// A pixel of the picture; outside it, the nearest edge pixel, so that the
// border of the picture is no edge to follow.
QRgb At(const QImage& image, int x, int y) {
  return image.pixel(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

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

QRgb PixelArtColour(char letter) {
  switch (letter) {
    case 'K': return qRgb(0, 0, 0);
    case 'M': return qRgb(128, 0, 0);
    case 'G': return qRgb(0, 128, 0);
    case 'O': return qRgb(128, 128, 0);
    case 'N': return qRgb(0, 0, 128);
    case 'P': return qRgb(128, 0, 128);
    case 'T': return qRgb(0, 128, 128);
    case 'S': return qRgb(192, 192, 192);
    case 'D': return qRgb(128, 128, 128);
    case 'R': return qRgb(255, 0, 0);
    case 'L': return qRgb(0, 255, 0);
    case 'Y': return qRgb(255, 255, 0);
    case 'B': return qRgb(0, 0, 255);
    case 'F': return qRgb(255, 0, 255);
    case 'A': return qRgb(0, 255, 255);
    case 'W': return qRgb(255, 255, 255);
    default: return qRgba(0, 0, 0, 0);
  }
}

QImage ImageFromPixelArt(std::span<const std::string_view> rows) {
  std::size_t width = 0;
  for (std::string_view row : rows) width = std::max(width, row.size());
  QImage image(int(width), int(rows.size()), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x) image.setPixel(x, y, PixelArtColour(rows[y][x]));
  return image;
}

QImage Scale2x(const QImage& art) {
  QImage out(art.width() * 2, art.height() * 2, QImage::Format_ARGB32);
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) {
      //   B
      // D E F
      //   H
      const QRgb b = At(art, x, y - 1), d = At(art, x - 1, y), e = At(art, x, y);
      const QRgb f = At(art, x + 1, y), h = At(art, x, y + 1);
      const bool edge = b != h && d != f;
      out.setPixel(2 * x, 2 * y, edge && d == b ? d : e);
      out.setPixel(2 * x + 1, 2 * y, edge && b == f ? f : e);
      out.setPixel(2 * x, 2 * y + 1, edge && d == h ? d : e);
      out.setPixel(2 * x + 1, 2 * y + 1, edge && h == f ? f : e);
    }
  }
  return out;
}

QImage Scale3x(const QImage& art) {
  QImage out(art.width() * 3, art.height() * 3, QImage::Format_ARGB32);
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) {
      // A B C
      // D E F
      // G H I
      const QRgb a = At(art, x - 1, y - 1), b = At(art, x, y - 1), c = At(art, x + 1, y - 1);
      const QRgb d = At(art, x - 1, y), e = At(art, x, y), f = At(art, x + 1, y);
      const QRgb g = At(art, x - 1, y + 1), h = At(art, x, y + 1), i = At(art, x + 1, y + 1);
      QRgb block[9] = {e, e, e, e, e, e, e, e, e};
      if (b != h && d != f) {
        block[0] = d == b ? d : e;
        block[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
        block[2] = b == f ? f : e;
        block[3] = (d == b && e != g) || (d == h && e != a) ? d : e;
        block[5] = (b == f && e != i) || (h == f && e != c) ? f : e;
        block[6] = d == h ? d : e;
        block[7] = (d == h && e != i) || (h == f && e != g) ? h : e;
        block[8] = h == f ? f : e;
      }
      for (int k = 0; k < 9; ++k) out.setPixel(3 * x + k % 3, 3 * y + k / 3, block[k]);
    }
  }
  return out;
}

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

/*
 * Builds a QImage from rows of letters by looking up a colour for each letter, with the same
 * letters and colours as the toolkit-free version in ui/layout.
 */
#include "ui/pixel_art.h"

#include <algorithm>

namespace rollcoater {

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
  // A new QImage holds undefined pixels, and the loop below writes only as far as each row
  // reaches. Rows "KK" and "K" give a 2 x 2 image whose bottom right pixel keeps this transparent
  // fill.
  image.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x) image.setPixel(x, y, PixelArtColour(rows[y][x]));
  return image;
}

}  // namespace rollcoater

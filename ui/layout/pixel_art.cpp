/*
 * Turns rows of letters into 32-bit images and derives greyed and magnified images from them. The
 * image functions start from a transparent canvas and fill it while they only read their source,
 * so a pixel already written never influences a later decision. The magnifiers compare colours for
 * exact equality, alpha included, which suits art of a few flat colours.
 */
#include "ui/layout/pixel_art.h"

#include <algorithm>
#include <string_view>

namespace rollcoater {

namespace {

// A pixel of the picture; outside it, the nearest edge pixel, so that the
// border of the picture is no edge to follow.
TArgb Clamped(const TArgbImage& image, int x, int y) {
  // The range is valid only for an image with pixels; the callers' loops do not run for an empty
  // one.
  return image.At(std::clamp(x, 0, image.Width - 1), std::clamp(y, 0, image.Height - 1));
}

TArgbImage Blank(int width, int height) {
  // Zero is transparent black, so whatever a caller leaves unset stays transparent, such as the
  // end of a short row.
  return {width, height, std::vector<TArgb>(std::size_t(width) * std::size_t(height), 0)};
}

// Grey level as the usual 11:16:5 weighting of red, green and blue.
int Gray(TArgb c) { return (RedOf(c) * 11 + GreenOf(c) * 16 + BlueOf(c) * 5) / 32; }

}  // namespace

TArgb PixelArtColour(char letter) {
  switch (letter) {
    case 'K': return Argb(0, 0, 0);
    case 'M': return Argb(128, 0, 0);
    case 'G': return Argb(0, 128, 0);
    case 'O': return Argb(128, 128, 0);
    case 'N': return Argb(0, 0, 128);
    case 'P': return Argb(128, 0, 128);
    case 'T': return Argb(0, 128, 128);
    case 'S': return Argb(192, 192, 192);
    case 'D': return Argb(128, 128, 128);
    case 'R': return Argb(255, 0, 0);
    case 'L': return Argb(0, 255, 0);
    case 'Y': return Argb(255, 255, 0);
    case 'B': return Argb(0, 0, 255);
    case 'F': return Argb(255, 0, 255);
    case 'A': return Argb(0, 255, 255);
    case 'W': return Argb(255, 255, 255);
    default: return 0;
  }
}

TArgbImage ArgbFromPixelArt(TPixelArtRows rows) {
  std::size_t width = 0;
  for (std::string_view row : rows) width = std::max(width, row.size());
  TArgbImage image = Blank(int(width), int(rows.size()));
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x)
      image.At(x, y) = PixelArtColour(rows[std::size_t(y)][std::size_t(x)]);
  return image;
}

TArgbImage Greyed(const TArgbImage& normal) {
  TArgbImage image = Blank(normal.Width, normal.Height);
  auto dark = [&](int x, int y) {
    const TArgb c = normal.At(x, y);
    // Silver has grey level 192 and yellow 215, so both count as light and vanish; red with 87 and
    // aqua with 167 are dark.
    return AlphaOf(c) != 0 && Gray(c) < 192;
  };
  // The white copies come first so that the grey pass can overwrite them: a dark pixel that lies
  // under its neighbour's copy ends grey. The loops stop one short of the last row and column,
  // whose copies would fall outside the image.
  for (int y = 0; y + 1 < normal.Height; ++y)
    for (int x = 0; x + 1 < normal.Width; ++x)
      if (dark(x, y)) image.At(x + 1, y + 1) = Argb(255, 255, 255);
  for (int y = 0; y < normal.Height; ++y)
    for (int x = 0; x < normal.Width; ++x)
      if (dark(x, y)) image.At(x, y) = Argb(128, 128, 128);
  return image;
}

TArgbImage Scale2x(const TArgbImage& art) {
  TArgbImage out = Blank(art.Width * 2, art.Height * 2);
  for (int y = 0; y < art.Height; ++y) {
    for (int x = 0; x < art.Width; ++x) {
      //   B
      // D E F
      //   H
      const TArgb b = Clamped(art, x, y - 1), d = Clamped(art, x - 1, y), e = art.At(x, y);
      const TArgb f = Clamped(art, x + 1, y), h = Clamped(art, x, y + 1);
      // Where b equals h or d equals f, the pixel lies in a flat area or on a straight line, and
      // the whole block keeps e. With b and d black and e, f and h white, only the top left
      // quarter turns black.
      const bool edge = b != h && d != f;
      out.At(2 * x, 2 * y) = edge && d == b ? d : e;
      out.At(2 * x + 1, 2 * y) = edge && b == f ? f : e;
      out.At(2 * x, 2 * y + 1) = edge && d == h ? d : e;
      out.At(2 * x + 1, 2 * y + 1) = edge && h == f ? f : e;
    }
  }
  return out;
}

TArgbImage Scale3x(const TArgbImage& art) {
  TArgbImage out = Blank(art.Width * 3, art.Height * 3);
  for (int y = 0; y < art.Height; ++y) {
    for (int x = 0; x < art.Width; ++x) {
      // A B C
      // D E F
      // G H I
      const TArgb a = Clamped(art, x - 1, y - 1), b = Clamped(art, x, y - 1), c = Clamped(art, x + 1, y - 1);
      const TArgb d = Clamped(art, x - 1, y), e = art.At(x, y), f = Clamped(art, x + 1, y);
      const TArgb g = Clamped(art, x - 1, y + 1), h = Clamped(art, x, y + 1), i = Clamped(art, x + 1, y + 1);
      // The centre, block[4], is not reassigned below, so each pixel keeps its own colour there.
      TArgb block[9] = {e, e, e, e, e, e, e, e, e};
      if (b != h && d != f) {
        block[0] = d == b ? d : e;
        // A side cell follows a neighbouring corner only if the far corner of that side differs
        // from e. With b and d black and c, e, f and h white, block[0] turns black but block[1]
        // stays white; a black c would turn it black too.
        block[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
        block[2] = b == f ? f : e;
        block[3] = (d == b && e != g) || (d == h && e != a) ? d : e;
        block[5] = (b == f && e != i) || (h == f && e != c) ? f : e;
        block[6] = d == h ? d : e;
        block[7] = (d == h && e != i) || (h == f && e != g) ? h : e;
        block[8] = h == f ? f : e;
      }
      // The block is stored row by row: k = 5 is column 2, row 1.
      for (int k = 0; k < 9; ++k) out.At(3 * x + k % 3, 3 * y + k / 3) = block[k];
    }
  }
  return out;
}

}  // namespace rollcoater

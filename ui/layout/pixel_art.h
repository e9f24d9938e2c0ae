#pragma once
// Pixel art as 32-bit pixels, for any toolkit to draw: the 16 standard
// colours, the greyed image of a disabled button and the edge-following
// Scale2x and Scale3x magnifications.
#include <cstdint>
#include <vector>

#include "ui/layout/glyph_art.h"

namespace rollcoater {

// 0xAARRGGBB, not premultiplied.
using TArgb = std::uint32_t;

constexpr TArgb Argb(int red, int green, int blue, int alpha = 255) {
  return (TArgb(alpha) << 24) | (TArgb(red) << 16) | (TArgb(green) << 8) | TArgb(blue);
}
constexpr int AlphaOf(TArgb c) { return int(c >> 24); }
constexpr int RedOf(TArgb c) { return int((c >> 16) & 0xff); }
constexpr int GreenOf(TArgb c) { return int((c >> 8) & 0xff); }
constexpr int BlueOf(TArgb c) { return int(c & 0xff); }

struct TArgbImage {
  int Width = 0, Height = 0;
  std::vector<TArgb> Pixels;  // row by row from the top
  TArgb At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
  TArgb& At(int x, int y) { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
  friend bool operator==(const TArgbImage&, const TArgbImage&) = default;
};

// K black, M maroon, G green, O olive, N navy, P purple, T teal, S silver,
// D grey, R red, L lime, Y yellow, B blue, F fuchsia, A aqua, W white; any
// other letter is transparent.
TArgb PixelArtColour(char letter);

// The picture as wide as the longest row and as high as the rows.
TArgbImage ArgbFromPixelArt(TPixelArtRows rows);

// The greyed image of a disabled button: every dark pixel of the drawing
// becomes grey with a white copy one pixel down and to the right, as if
// pressed into the button face.
TArgbImage Greyed(const TArgbImage& normal);

// Each pixel becomes 2 x 2 or 3 x 3, and a corner takes the colour of the two
// neighbours that meet there when they agree, so that diagonal edges stay
// smooth instead of stepping.
TArgbImage Scale2x(const TArgbImage& art);
TArgbImage Scale3x(const TArgbImage& art);

}  // namespace rollcoater

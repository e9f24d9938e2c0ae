#pragma once
// The program's pictures as GDI bitmaps at a screen's pixel density: the
// pixel-art glyphs (ui/layout) and the gap picture kept as runs in the
// program's resources.
#include <windows.h>

#include "ui/layout/glyph_art.h"
#include "ui/layout/pixel_art.h"

namespace rollcoater {

// Pixel art at side x side device pixels: Scale2x and Scale3x steps until it
// is at least that large, then reduced to it by averaging.
TArgbImage ArtAtSize(const TArgbImage& art, int side);

// A 32-bit top-down DIB section with premultiplied alpha, for AlphaBlend and
// for push buttons.
HBITMAP ArgbBitmap(const TArgbImage& image);

// Draws a 32-bit bitmap of side x side at (x, y) through its alpha.
void DrawArgbBitmap(HDC dc, HBITMAP bitmap, int x, int y, int side);

// The gap picture from the resources, drawn for `dpi`: the drawing made for
// twice the density above 120 dpi, else the natural one; nullptr when missing.
// `scale` is set to the device pixels per picture pixel of the bitmap.
HBITMAP LoadGapPicture(HINSTANCE instance, int dpi, int& scale);

}  // namespace rollcoater

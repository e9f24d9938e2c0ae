/*
 * Brings pixel art to a wanted size and turns images into GDI bitmaps. Art is first magnified in
 * whole steps and then averaged down, with plain alpha throughout; colours are premultiplied only
 * when they are copied into a bitmap. The gap picture skips the scaling: it is decoded from a
 * resource chosen by density. The bitmaps returned are not kept here, so releasing them is up to
 * the caller.
 */
#include "ui/win32/art_bitmaps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "ui/layout/picture_runs.h"
#include "ui/win32/resource_ids.h"

namespace rollcoater {

namespace {

// Magnifications made of Scale2x and Scale3x steps, smallest first.
constexpr int Magnifications[] = {2, 3, 4, 6, 8, 9, 12, 16};

// Averages blocks of premultiplied pixels down to side x side.
TArgbImage Reduced(const TArgbImage& big, int side) {
  TArgbImage out{side, side, std::vector<TArgb>(std::size_t(side) * std::size_t(side))};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Neighbouring blocks meet without a gap: from 48 to 20 pixels, x = 1 covers columns 2 and
      // 3, and x = 2 covers 4 to 6. The max keeps a block at least one pixel wide when side
      // exceeds the source.
      const int x0 = x * big.Width / side, x1 = std::max(x0 + 1, (x + 1) * big.Width / side);
      const int y0 = y * big.Height / side, y1 = std::max(y0 + 1, (y + 1) * big.Height / side);
      long a = 0, r = 0, g = 0, b = 0, n = 0;
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) {
          const TArgb c = big.At(u, v);
          const int alpha = AlphaOf(c);
          a += alpha;
          // Weighting by alpha keeps the black stored in transparent pixels from darkening the
          // edges.
          r += RedOf(c) * alpha;
          g += GreenOf(c) * alpha;
          b += BlueOf(c) * alpha;
          ++n;
        }
      // Colour is divided by the alpha sum, alpha by the pixel count: one opaque red pixel among
      // three transparent ones gives full red at alpha 63. A block with no alpha at all would
      // divide by zero.
      out.At(x, y) = a == 0 ? 0 : Argb(int(r / a), int(g / a), int(b / a), int(a / n));
    }
  }
  return out;
}

}  // namespace

TArgbImage ArtAtSize(const TArgbImage& art, int side) {
  if (side == art.Width) return art;
  TArgbImage big = art;
  if (side > art.Width) {
    // If even the largest step falls short, it is used anyway and Reduced repeats pixels to fill
    // the size.
    int m = Magnifications[std::size(Magnifications) - 1];
    // The list must stay ascending, as the first match wins: 16-pixel art at side 40 takes 3,
    // grows to 48 and is averaged down to 40.
    for (int candidate : Magnifications)
      if (candidate * art.Width >= side) {
        m = candidate;
        break;
      }
    // Each factor must be a product of twos and threes, or part of it would be lost: 12 is one
    // Scale3x and two Scale2x.
    for (; m % 3 == 0; m /= 3) big = Scale3x(big);
    for (; m % 2 == 0; m /= 2) big = Scale2x(big);
  }
  return big.Width == side ? big : Reduced(big, side);
}

HBITMAP ArgbBitmap(const TArgbImage& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.Width;
  info.bmiHeader.biHeight = -image.Height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding, so one index runs through both buffers.
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const TArgb c = image.Pixels[i];
    const int a = AlphaOf(c);
    // Blending with AC_SRC_ALPHA expects premultiplied colours: 192 at alpha 128 is stored as 96.
    out[i] = (std::uint32_t(a) << 24) | (std::uint32_t(RedOf(c) * a / 255) << 16) |
             (std::uint32_t(GreenOf(c) * a / 255) << 8) | std::uint32_t(BlueOf(c) * a / 255);
  }
  return bitmap;
}

void DrawArgbBitmap(HDC dc, HBITMAP bitmap, int x, int y, int side) {
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The constant alpha of 255 leaves the pixels' own alpha in sole control.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, side, side, memory, 0, 0, side, side, blend);
  // The bitmap must be out of the memory DC before that is deleted, so that it can be selected or
  // deleted elsewhere.
  SelectObject(memory, old);
  DeleteDC(memory);
}

HBITMAP LoadGapPicture(HINSTANCE instance, int dpi, int& scale) {
  // Set before anything can fail, so the caller gets a value even with nullptr. 120 dpi gives 1,
  // 144 gives 2.
  scale = dpi > 120 ? 2 : 1;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(scale == 2 ? IdGapPicture2x : IdGapPicture), RT_RCDATA);
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return nullptr;
  const auto picture = DecodePictureRuns(
      std::span(static_cast<const std::uint8_t*>(data), std::size_t(SizeofResource(instance, found))));
  // Data that does not decode is reported just like a missing resource.
  return picture ? ArgbBitmap(*picture) : nullptr;
}

}  // namespace rollcoater

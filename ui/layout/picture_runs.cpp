/*
 * Packs a picture into bytes and unpacks it again. The encoder gathers palette and runs in one
 * pass over the pixels and writes the header afterwards, because the colour count is known only
 * then. The decoder walks the same layout with a single read position and checks each run before
 * it adds pixels, so malformed runs give no picture rather than a partial one.
 */
#include "ui/layout/picture_runs.h"

#include <algorithm>

namespace rollcoater {

namespace {

constexpr std::uint8_t Magic[4] = {'R', 'C', 'P', 'R'};
constexpr std::size_t HeaderSize = 9;  // magic, width, height, colour count

// Low byte first: 300 is stored as 0x2c, 0x01, and Get16 puts it together as 0x2c + 256.
void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(std::uint8_t(v & 0xff));
  out.push_back(std::uint8_t(v >> 8));
}

int Get16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

}  // namespace

std::vector<std::uint8_t> EncodePictureRuns(const TArgbImage& picture) {
  if (picture.Width > 0xffff || picture.Height > 0xffff) return {};
  std::vector<TArgb> palette;
  std::vector<std::uint8_t> runs;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width;) {
      // The form has no room for alpha, so it is forced to 255 here and in the run test below;
      // pixels that differ only in alpha share a run and a palette entry.
      const TArgb colour = picture.At(x, y) | 0xff000000u;
      // A run must fit one byte: 300 equal pixels in a row become runs of 255 and 45.
      int length = 1;
      while (x + length < picture.Width && length < 255 && (picture.At(x + length, y) | 0xff000000u) == colour) ++length;
      auto found = std::find(palette.begin(), palette.end(), colour);
      if (found == palette.end()) {
        // A 256th colour would make the count 256, which the one-byte field would store as 0.
        if (palette.size() == 255) return {};
        found = palette.insert(palette.end(), colour);
      }
      runs.push_back(std::uint8_t(length));
      runs.push_back(std::uint8_t(found - palette.begin()));
      x += length;
    }
  }
  std::vector<std::uint8_t> out(std::begin(Magic), std::end(Magic));
  Put16(out, picture.Width);
  Put16(out, picture.Height);
  out.push_back(std::uint8_t(palette.size()));
  for (TArgb c : palette) {
    out.push_back(std::uint8_t(RedOf(c)));
    out.push_back(std::uint8_t(GreenOf(c)));
    out.push_back(std::uint8_t(BlueOf(c)));
  }
  out.insert(out.end(), runs.begin(), runs.end());
  return out;
}

std::optional<TArgbImage> DecodePictureRuns(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < HeaderSize || !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) return {};
  const int width = Get16(bytes, 4), height = Get16(bytes, 6);
  const std::size_t colours = bytes[8];
  // The runs start behind the palette: with 3 colours at byte 9 + 9 = 18.
  std::size_t at = HeaderSize + 3 * colours;
  if (bytes.size() < at) return {};
  std::vector<TArgb> palette;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::size_t c = HeaderSize + 3 * i;
    palette.push_back(Argb(bytes[c], bytes[c + 1], bytes[c + 2]));
  }
  TArgbImage picture{width, height, {}};
  picture.Pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      if (at + 2 > bytes.size()) return {};
      const int length = bytes[at];
      const std::size_t index = bytes[at + 1];
      at += 2;
      // A zero length would never advance x, and a run past the row's end would shift the pixels
      // of the rows below.
      if (length == 0 || x + length > width || index >= palette.size()) return {};
      picture.Pixels.insert(picture.Pixels.end(), std::size_t(length), palette[index]);
      x += length;
    }
  }
  // Bytes left over after the last row also make the input invalid.
  if (at != bytes.size()) return {};
  return picture;
}

}  // namespace rollcoater

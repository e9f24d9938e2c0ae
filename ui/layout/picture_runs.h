#pragma once
// A picture of few colours as runs of pixels, the form in which the gap
// picture, drawn by the Qt program, travels to toolkits that cannot draw it:
//   "RCPR", width and height (2 bytes each, little-endian), the number of
//   colours (1 byte, at most 255) and each colour as red, green, blue; then,
//   row by row from the top, runs of 1 to 255 pixels: length, colour index.
// Runs do not cross the end of a row.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/layout/pixel_art.h"

namespace rollcoater {

// The runs of an opaque picture; empty when it has more than 255 colours or
// is larger than 65535 pixels either way.
std::vector<std::uint8_t> EncodePictureRuns(const TArgbImage& picture);

// The picture back, opaque; nothing when the bytes are not such runs.
std::optional<TArgbImage> DecodePictureRuns(std::span<const std::uint8_t> bytes);

}  // namespace rollcoater

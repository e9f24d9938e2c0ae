#pragma once
// Small pictures written as rows of letters, one letter a pixel, each letter
// one of the 16 standard colours.
#include <QImage>

#include <span>
#include <string_view>

namespace rollcoater {

// K black, M maroon, G green, O olive, N navy, P purple, T teal, S silver,
// D grey, R red, L lime, Y yellow, B blue, F fuchsia, A aqua, W white; any
// other letter is transparent.
QRgb PixelArtColour(char letter);

// The picture as wide as the longest row and as high as the rows.
QImage ImageFromPixelArt(std::span<const std::string_view> rows);

// Pixel art enlarged to a size in device pixels without doubling its pixels:
// the edge-following Scale2x and Scale3x magnifications, applied until the
// picture is at least that large, then reduced to it by averaging. The
// natural size gives the picture unchanged.
QImage EnlargePixelArt(const QImage& art, QSize deviceSize);

// Scale2x and Scale3x: each pixel becomes 2 x 2 or 3 x 3, and a corner takes
// the colour of the two neighbours that meet there when they agree, so that
// diagonal edges stay smooth instead of stepping.
QImage Scale2x(const QImage& art);
QImage Scale3x(const QImage& art);

}  // namespace rollcoater

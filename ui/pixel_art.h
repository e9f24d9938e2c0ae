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

}  // namespace rollcoater

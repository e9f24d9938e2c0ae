#pragma once
// Pixel art (ui/layout/pixel_art.h) as Qt images, enlarged for screens of any
// pixel density.
#include <QImage>

#include "ui/layout/pixel_art.h"

namespace rollcoater {

// TArgb and QRgb share their layout (0xAARRGGBB).
static_assert(sizeof(TArgb) == sizeof(QRgb));

QImage ToQImage(const TArgbImage& image);
TArgbImage ToArgbImage(const QImage& image);

// The picture as wide as the longest row and as high as the rows.
QImage ImageFromPixelArt(TPixelArtRows rows);

// Pixel art enlarged to a size in device pixels without doubling its pixels:
// the edge-following Scale2x and Scale3x magnifications, applied until the
// picture is at least that large, then reduced to it by averaging. The
// natural size gives the picture unchanged.
QImage EnlargePixelArt(const QImage& art, QSize deviceSize);

// Scale2x and Scale3x of ui/layout/pixel_art.h on Qt images.
QImage Scale2x(const QImage& art);
QImage Scale3x(const QImage& art);

}  // namespace rollcoater

#pragma once
// Icons that the program draws anew for every size and device pixel ratio they
// are shown at, so that they stay sharp on screens of any scale.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>

#include <functional>

namespace rollcoater {

// Draws the picture at a size in device pixels, for a mode of the icon.
using TArtDrawing = std::function<QImage(QSize deviceSize, QIcon::Mode mode)>;

// An icon whose natural size is `natural` (logical pixels) and which offers
// `sizes` to those who ask (a window manager, for one); empty: the natural size.
QIcon ArtIcon(QSize natural, TArtDrawing draw, QList<QSize> sizes = {});

}  // namespace rollcoater

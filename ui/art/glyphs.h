#pragma once
// The glyphs of the push buttons and the application icon, all drawn by the
// program itself.
#include <QIcon>
#include <QImage>

#include "ui/layout/glyph_art.h"

class QPainter;

namespace rollcoater {

// The 18 x 18 image of a glyph, normal or greyed for a disabled button;
// transparent around the drawing. At a device pixel ratio other than 1 the
// image has that many device pixels per pixel and carries the ratio.
QImage GlyphImage(TGlyph glyph, bool disabled, qreal ratio = 1);

// Both images as an icon, Normal and Disabled modes, drawn for the device
// pixel ratio it is shown at.
QIcon GlyphIcon(TGlyph glyph);

// The application's icon, two rolls with the liquid in the gap between them,
// painted into the square (0, 0, size, size) of any paint device.
void PaintApplicationIcon(QPainter& painter, qreal size);

// The icon drawn at size x size pixels.
QImage ApplicationIconImage(int size);

// The icon drawn at whatever size it is shown at; offers the sizes a window
// manager asks for.
QIcon ApplicationIcon();

}  // namespace rollcoater

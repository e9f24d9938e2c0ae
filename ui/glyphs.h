#pragma once
// The glyphs of the push buttons and the application icon, all drawn by the
// program itself.
#include <QIcon>
#include <QImage>

namespace rollcoater {

inline constexpr int GlyphSize = 18;

enum class TGlyph { Ok, Close };

// The 18 x 18 image of a glyph, normal or greyed for a disabled button;
// transparent around the drawing.
QImage GlyphImage(TGlyph glyph, bool disabled);

// Both images as an icon: Normal and Disabled modes.
QIcon GlyphIcon(TGlyph glyph);

// The application's icon drawn at size x size pixels: two rolls with the
// liquid in the gap between them.
QImage ApplicationIconImage(int size);

// The icon in the sizes a window manager asks for.
QIcon ApplicationIcon();

}  // namespace rollcoater

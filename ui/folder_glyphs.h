#pragma once
// The glyphs of the folder chooser: folders in the folder list, drives in the
// drive selector. Drawn by the program itself, 16 x 16, transparent around
// the drawing.
#include <QIcon>
#include <QImage>

namespace rollcoater {

inline constexpr int ChooserGlyphSize = 16;

// What kind of storage a drive is, for its glyph.
enum class TDriveKind { Fixed, Removable, Optical, Network };

// A closed folder (a subfolder) or an open one (the root, a folder on the
// path, the current folder).
QImage FolderGlyph(bool open);

QImage DriveGlyph(TDriveKind kind);

QIcon IconOf(const QImage& glyph);

}  // namespace rollcoater

#pragma once
// The glyphs of the folder chooser: folders in the folder list, drives in the
// drive selector. Drawn by the program itself, 16 x 16, transparent around
// the drawing.
#include <QIcon>
#include <QImage>

#include "ui/layout/glyph_art.h"

namespace rollcoater {

// A closed folder (a subfolder) or an open one (the root, a folder on the
// path, the current folder). At a device pixel ratio other than 1 the image
// has that many device pixels per pixel and carries the ratio.
QImage FolderGlyph(bool open, qreal ratio = 1);

QImage DriveGlyph(TDriveKind kind, qreal ratio = 1);

// The glyphs as icons, drawn for the device pixel ratio they are shown at.
QIcon FolderIcon(bool open);
QIcon DriveIcon(TDriveKind kind);

}  // namespace rollcoater

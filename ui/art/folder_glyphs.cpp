/*
 * Turns the chooser's pixel art into images for one fixed ratio, or into icons that enlarge the
 * art again for each device size asked of them. Both ways share the same art and enlargement.
 */
#include "ui/art/folder_glyphs.h"

#include <cmath>

#include "ui/art/art_icon_engine.h"
#include "ui/art/pixel_art.h"

namespace rollcoater {

namespace {

QImage AtRatio(TPixelArtRows art, qreal ratio) {
  // At ratio 1.5 a glyph of 16 becomes 24 device pixels wide.
  const int side = int(std::lround(ChooserGlyphSize * ratio));
  QImage image = EnlargePixelArt(ImageFromPixelArt(art), QSize(side, side));
  image.setDevicePixelRatio(ratio);
  return image;
}

QIcon IconOf(TPixelArtRows art) {
  return ArtIcon(QSize(ChooserGlyphSize, ChooserGlyphSize), [art](QSize deviceSize, QIcon::Mode) {
    return EnlargePixelArt(ImageFromPixelArt(art), deviceSize);
  });
}

}  // namespace

QImage FolderGlyph(bool open, qreal ratio) { return AtRatio(FolderArt(open), ratio); }

QImage DriveGlyph(TDriveKind kind, qreal ratio) { return AtRatio(DriveArt(kind), ratio); }

QIcon FolderIcon(bool open) { return IconOf(FolderArt(open)); }

QIcon DriveIcon(TDriveKind kind) { return IconOf(DriveArt(kind)); }

}  // namespace rollcoater

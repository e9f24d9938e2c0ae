#include "ui/art/folder_glyphs.h"

#include <array>
#include <cmath>
#include <string_view>

#include "ui/art/art_icon_engine.h"
#include "ui/art/pixel_art.h"

namespace rollcoater {

namespace {

using TArt = std::array<std::string_view, ChooserGlyphSize>;

// A manila folder, closed.
constexpr TArt ClosedFolderArt = {
    "................",
    "................",
    "..OOOOO.........",
    ".OYYYYYO........",
    ".OYYYYYYOOOOOOO.",
    ".OWWWWWWWWWWWWOK",
    ".OWYYYYYYYYYYYOK",
    ".OWYYYYYYYYYYYOK",
    ".OWYYYYYYYYYYYOK",
    ".OWYYYYYYYYYYYOK",
    ".OWYYYYYYYYYYYOK",
    ".OWYYYYYYYYYYYOK",
    ".OOOOOOOOOOOOOOK",
    "..KKKKKKKKKKKKKK",
    "................",
    "................",
};

// The same folder open, its front tilted forward.
constexpr TArt OpenFolderArt = {
    "................",
    "................",
    "..OOOOO.........",
    ".OYYYYYO........",
    ".OYYYYYYOOOOOO..",
    ".OYYYYYYYYYYYO..",
    ".OYYOOOOOOOOOOOO",
    ".OYOWWWWWWWWWWWO",
    ".OYOYYYYYYYYYYOK",
    ".OOYYYYYYYYYYYOK",
    ".OOYYYYYYYYYYOK.",
    ".OYYYYYYYYYYYOK.",
    ".OOOOOOOOOOOOOK.",
    "..KKKKKKKKKKKKK.",
    "................",
    "................",
};

// A hard disk: a grey box with a green light.
constexpr TArt FixedArt = {
    "................",
    "................",
    "................",
    "................",
    "..DDDDDDDDDDDD..",
    ".DWWWWWWWWWWWWK.",
    ".DWSSSSSSSSSSDK.",
    ".DWSSSSSSSSSSDK.",
    ".DWSSSSSSSLLSDK.",
    ".DWSSSSSSSSSSDK.",
    ".DDDDDDDDDDDDDK.",
    "..KKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
};

// A drive for media that come and go: a grey box with a slot.
constexpr TArt RemovableArt = {
    "................",
    "................",
    "................",
    "................",
    "..DDDDDDDDDDDD..",
    ".DWWWWWWWWWWWWK.",
    ".DWSSSSSSSSSSDK.",
    ".DWSKKKKKKKKSDK.",
    ".DWSSSSSSSSLSDK.",
    ".DWSSSSSSSSSSDK.",
    ".DDDDDDDDDDDDDK.",
    "..KKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
};

// A compact disc.
constexpr TArt OpticalArt = {
    "................",
    "....DDDDDDDD....",
    "...DSSSSSSSSD...",
    "..DSSWWWSSSSSD..",
    ".DSSWWWWSSSSSSD.",
    ".DSWWWSDDSSSSSD.",
    ".DSWWSD..DSSSSD.",
    ".DSWWD....DSSSD.",
    ".DSSSD....DAASD.",
    ".DSSSSD..DSAASD.",
    ".DSSSSSDDSAAASD.",
    ".DSSSSSSAAAASSD.",
    "..DSSSSSAAASSD..",
    "...DSSSSSSSSD...",
    "....DDDDDDDD....",
    "................",
};

// A disk on a cable: a folder on another machine.
constexpr TArt NetworkArt = {
    "................",
    "................",
    "..DDDDDDDDDDDD..",
    ".DWWWWWWWWWWWWK.",
    ".DWSSSSSSSSSSDK.",
    ".DWSSSSSSSSSSDK.",
    ".DWSSSSSSSLLSDK.",
    ".DDDDDDDDDDDDDK.",
    "..KKKKKKKKKKKKK.",
    ".......KK.......",
    ".......KK.......",
    "..NNNNNNNNNNNN..",
    "..NNNNNNNNNNNN..",
    "................",
    "................",
    "................",
};

constexpr bool IsSquare(const TArt& art) {
  for (std::string_view row : art)
    if (row.size() != ChooserGlyphSize) return false;
  return true;
}
static_assert(IsSquare(ClosedFolderArt) && IsSquare(OpenFolderArt) && IsSquare(FixedArt) &&
              IsSquare(RemovableArt) && IsSquare(OpticalArt) && IsSquare(NetworkArt));

const TArt& DriveArt(TDriveKind kind) {
  switch (kind) {
    case TDriveKind::Removable: return RemovableArt;
    case TDriveKind::Optical: return OpticalArt;
    case TDriveKind::Network: return NetworkArt;
    case TDriveKind::Fixed: break;
  }
  return FixedArt;
}

const TArt& FolderArt(bool open) { return open ? OpenFolderArt : ClosedFolderArt; }

QImage AtRatio(const TArt& art, qreal ratio) {
  const int side = int(std::lround(ChooserGlyphSize * ratio));
  QImage image = EnlargePixelArt(ImageFromPixelArt(art), QSize(side, side));
  image.setDevicePixelRatio(ratio);
  return image;
}

QIcon IconOf(const TArt& art) {
  return ArtIcon(QSize(ChooserGlyphSize, ChooserGlyphSize), [&art](QSize deviceSize, QIcon::Mode) {
    return EnlargePixelArt(ImageFromPixelArt(art), deviceSize);
  });
}

}  // namespace

QImage FolderGlyph(bool open, qreal ratio) { return AtRatio(FolderArt(open), ratio); }

QImage DriveGlyph(TDriveKind kind, qreal ratio) { return AtRatio(DriveArt(kind), ratio); }

QIcon FolderIcon(bool open) { return IconOf(FolderArt(open)); }

QIcon DriveIcon(TDriveKind kind) { return IconOf(DriveArt(kind)); }

}  // namespace rollcoater

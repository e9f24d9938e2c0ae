/*
 * Turns letter drawings held in the program into the images and icons of folders and drives.
 * FolderGlyph and DriveGlyph pick one of six constant tables, 16 rows of 16 letters, and hand it
 * to ImageFromPixelArt; IconOf wraps such an image as an icon. The shape of the tables is checked
 * while compiling, so a drawing with a row of the wrong length does not build.
 */
#include "ui/folder_glyphs.h"

#include <QPixmap>

#include <array>
#include <string_view>

#include "ui/pixel_art.h"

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

// TArt fixes the number of rows but not their length. A drawing with one row too few still
// compiles as an array, its last element being an empty view; the length check catches that as
// well, since 0 is not 16.
constexpr bool IsSquare(const TArt& art) {
  for (std::string_view row : art)
    if (row.size() != ChooserGlyphSize) return false;
  return true;
}
// A new drawing has to be added to this list by hand, or its rows go unchecked.
static_assert(IsSquare(ClosedFolderArt) && IsSquare(OpenFolderArt) && IsSquare(FixedArt) &&
              IsSquare(RemovableArt) && IsSquare(OpticalArt) && IsSquare(NetworkArt));

// Returns a reference to a constant that lives as long as the program, so the result stays valid
// and no table is copied.
const TArt& DriveArt(TDriveKind kind) {
  switch (kind) {
    case TDriveKind::Removable: return RemovableArt;
    case TDriveKind::Optical: return OpticalArt;
    case TDriveKind::Network: return NetworkArt;
    // Fixed leaves the switch and shares the return below with values outside the enumeration. As
    // there is no default label, a compiler that warns about unhandled enumerators can point out a
    // new drive kind missing here.
    case TDriveKind::Fixed: break;
  }
  return FixedArt;
}

}  // namespace

QImage FolderGlyph(bool open) { return ImageFromPixelArt(open ? OpenFolderArt : ClosedFolderArt); }

QImage DriveGlyph(TDriveKind kind) { return ImageFromPixelArt(DriveArt(kind)); }

// QPixmap needs the QGuiApplication to exist, so an icon cannot be made before it, for example in
// a static initializer.
QIcon IconOf(const QImage& glyph) { return QIcon(QPixmap::fromImage(glyph)); }

}  // namespace rollcoater

/*
 * Holds the drawings of the button and chooser glyphs as constant tables of letters and gives them
 * out as views, without turning letters into colours. GlyphArt, FolderArt and DriveArt each select
 * one table and return a span over it, whose size is the glyph's height: 18 rows for a button, 16
 * for a folder or drive. The spans point into constants that live as long as the program, so
 * callers may keep them.
 */
#include "ui/layout/glyph_art.h"

#include <array>

namespace rollcoater {

namespace {

using TGlyphArt = std::array<std::string_view, GlyphSize>;
using TChooserArt = std::array<std::string_view, ChooserGlyphSize>;

// A green check mark.
constexpr TGlyphArt OkArt = {
    "..................",
    "..................",
    "..................",
    "...............G..",
    "..............GLG.",
    ".............GLLG.",
    "............GLLG..",
    "...G.......GLLG...",
    "..GLG.....GLLG....",
    "..GLLG...GLLG.....",
    "...GLLG.GLLG......",
    "....GLLGLLG.......",
    ".....GLLLG........",
    "......GLG.........",
    ".......G..........",
    "..................",
    "..................",
    "..................",
};

// An open door under a green exit sign.
constexpr TGlyphArt CloseArt = {
    "..................",
    "..GGGGGGGGGGGGGG..",
    "..GWWGWGWGWGWWWG..",
    "..GWGGGWGGWGGWGG..",
    "..GWWGWGWGWGGWGG..",
    "..GGGGGGGGGGGGGG..",
    "..................",
    ".K....KKKKKKKKKK..",
    ".KKK..KYYYYYYYYK..",
    ".KOOKKKYYYYYYYYK..",
    ".KOOOOKYYYYYYYYK..",
    ".KOOOOKYYYYYYYYK..",
    ".KKOOOKYYYYYYYYK..",
    ".KOOOOKYYYYYYYYK..",
    ".KOOOOKYYYYYYYYK..",
    ".KOOKKKYYYYYYYYK..",
    ".KKK..KKKKKKKKKK..",
    ".K................",
};

// A manila folder, closed.
constexpr TChooserArt ClosedFolderArt = {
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
constexpr TChooserArt OpenFolderArt = {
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
constexpr TChooserArt FixedArt = {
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
constexpr TChooserArt RemovableArt = {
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
constexpr TChooserArt OpticalArt = {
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
constexpr TChooserArt NetworkArt = {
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

// N is deduced from the table, so one check serves both the 18 x 18 and the 16 x 16 drawings: each
// row must be as long as the array has rows. A table written with a row too few is caught too,
// because the array is filled up with an empty view, whose length 0 differs from N.
template <std::size_t N>
constexpr bool IsSquare(const std::array<std::string_view, N>& art) {
  for (std::string_view row : art)
    if (row.size() != N) return false;
  return true;
}
// A row of the wrong length stops the build here, so code that reads a glyph can take the number
// of rows for its width as well.
static_assert(IsSquare(OkArt) && IsSquare(CloseArt));
// A drawing added above is checked only once it is named in one of these assertions.
static_assert(IsSquare(ClosedFolderArt) && IsSquare(OpenFolderArt) && IsSquare(FixedArt) &&
              IsSquare(RemovableArt) && IsSquare(OpticalArt) && IsSquare(NetworkArt));

}  // namespace

// Both arms are constants of the same type, so the choice refers to the table itself; a span over
// a copy would point at a dead temporary. Whatever is not Ok gets CloseArt, so a third glyph needs
// a selection of its own here.
TPixelArtRows GlyphArt(TGlyph glyph) { return glyph == TGlyph::Ok ? OkArt : CloseArt; }

TPixelArtRows FolderArt(bool open) { return open ? OpenFolderArt : ClosedFolderArt; }

// Optical, for example, yields a span of 16 views that lie in OpticalArt itself.
TPixelArtRows DriveArt(TDriveKind kind) {
  switch (kind) {
    case TDriveKind::Removable: return RemovableArt;
    case TDriveKind::Optical: return OpticalArt;
    case TDriveKind::Network: return NetworkArt;
    // Listed although it only leaves the switch: with no default label, a compiler that warns
    // about unhandled enumerators can name a new kind forgotten here.
    case TDriveKind::Fixed: break;
  }
  // Also the answer for a value outside the enumeration, so the span is never empty.
  return FixedArt;
}

}  // namespace rollcoater

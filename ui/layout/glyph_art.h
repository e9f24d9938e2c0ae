#pragma once
// The glyphs of the buttons and of the folder chooser as pixel art: rows of
// letters, one letter a pixel (colours in ui/layout/pixel_art.h).
#include <span>
#include <string_view>

namespace rollcoater {

inline constexpr int GlyphSize = 18;         // a button's glyph, square
inline constexpr int GlyphCaptionSpacing = 4;  // between a button's glyph and its caption
inline constexpr int ChooserGlyphSize = 16;  // a drive's or folder's glyph, square

enum class TGlyph { Ok, Close };

// What kind of storage a drive is, for its glyph.
enum class TDriveKind { Fixed, Removable, Optical, Network };

using TPixelArtRows = std::span<const std::string_view>;

// A green check mark; an open door under a green exit sign.
TPixelArtRows GlyphArt(TGlyph glyph);

// A closed folder (a subfolder) or an open one (the root, a folder on the
// path, the current folder).
TPixelArtRows FolderArt(bool open);

TPixelArtRows DriveArt(TDriveKind kind);

}  // namespace rollcoater

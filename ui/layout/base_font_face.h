#pragma once
// The one base face of both windows, with its stand-ins.
#include <array>
#include <string_view>

namespace rollcoater {

// Tried in this order (UTF-8): the designed face by its Japanese and its
// English name, then IPA P Gothic, the usual stand-in.
inline constexpr std::array<std::string_view, 3> BaseFontFaces = {
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "MS PGothic",
    "IPAPGothic"};

// IPA P Gothic sets Latin text about an eighth wider than the designed face;
// narrowed to this percentage, every caption keeps to the size its control was given.
inline constexpr int SubstituteStretch = 88;

}  // namespace rollcoater

#pragma once
// The base face of the windows at any character height and screen density.
#include <windows.h>

#include <map>
#include <utility>

namespace rollcoater {

class TFonts {
public:
  TFonts() = default;
  ~TFonts();
  TFonts(const TFonts&) = delete;
  TFonts& operator=(const TFonts&) = delete;

  // The base face, regular, `height` pixels at 96 dpi drawn at `dpi`; the
  // substitute face narrowed as the layout says. Owned by this object.
  HFONT At(int height, int dpi);

private:
  std::map<std::pair<int, int>, HFONT> Made;
};

}  // namespace rollcoater

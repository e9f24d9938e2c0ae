#pragma once
// The one base face of both windows and of the gap picture's lettering.
#include <QFont>

namespace rollcoater {

// "ＭＳ Ｐゴシック", or else IPA P Gothic narrowed to its widths, or else the
// system sans; regular, at the given character height in pixels. Needs the
// application object.
QFont BaseFont(int pixelSize = 12);

}  // namespace rollcoater

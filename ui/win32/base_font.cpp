#include "ui/win32/base_font.h"

#include <string>

#include "ui/layout/base_font_face.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration, as one match is enough.
  return 0;
}

bool Installed(const std::wstring& face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  // At most 31 characters are copied, and the zeroed structure supplies the terminator.
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The first of the base faces installed, and whether it is a stand-in.
std::pair<std::wstring, bool> ChosenFace() {
  for (std::size_t i = 0; i < BaseFontFaces.size(); ++i) {
    std::wstring face = Wide(BaseFontFaces[i]);
    // Only the first two entries count as the intended face; a later one is marked for narrowing.
    if (Installed(face)) return {face, i >= 2};
  }
  return {L"MS Shell Dlg 2", true};
}

LOGFONTW FontOf(const std::wstring& face, int pixels) {
  LOGFONTW font{};
  font.lfHeight = -pixels;  // the character height, without internal leading
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return font;
}

}  // namespace

TFonts::~TFonts() {
  for (auto& [key, font] : Made) DeleteObject(font);
}

HFONT TFonts::At(int height, int dpi) {
  const auto key = std::pair(height, dpi);
  if (auto found = Made.find(key); found != Made.end()) return found->second;
  // Static, so the search runs once and its result serves every TFonts object; a font installed
  // later goes unnoticed.
  static const std::pair<std::wstring, bool> face = ChosenFace();
  // Heights are meant for 96 dpi: 12 becomes 18 at 144 dpi.
  LOGFONTW font = FontOf(face.first, MulDiv(height, dpi, 96));
  if (face.second) {
    // The stand-in's average width, narrowed.
    HFONT plain = CreateFontIndirectW(&font);
    // The natural average width can only be measured with the font selected into a DC, hence the
    // temporary font.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, plain);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Deleted only after the old font is back in the DC.
    DeleteObject(plain);
    // A width of 0, as FontOf leaves it, would mean the face's natural proportions.
    font.lfWidth = MulDiv(metrics.tmAveCharWidth, SubstituteStretch, 100);
  }
  HFONT made = CreateFontIndirectW(&font);
  Made.emplace(key, made);
  return made;
}

}  // namespace rollcoater

/*
 * Builds the base font from a list of faces in order of preference, which Qt tries in turn before
 * it falls back on a sans serif. If neither of the first two names is installed, the font is also
 * stretched to suit the substitute.
 */
#include "ui/art/base_font.h"

#include <QFontDatabase>
#include <QStringList>

#include "ui/layout/base_font_face.h"

namespace rollcoater {

namespace {

QString Face(std::size_t i) {
  return QString::fromUtf8(BaseFontFaces[i].data(), qsizetype(BaseFontFaces[i].size()));
}

// The designed face under either of its names.
bool OriginalFaceInstalled() { return QFontDatabase::hasFamily(Face(0)) || QFontDatabase::hasFamily(Face(1)); }

}  // namespace

QFont BaseFont(int pixelSize) {
  QFont font;
  QStringList faces;
  for (std::size_t i = 0; i < BaseFontFaces.size(); ++i) faces << Face(i);
  font.setFamilies(faces);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  // Looked up once, on the first call; fonts installed later go unnoticed.
  static const bool original = OriginalFaceInstalled();
  if (!original) font.setStretch(SubstituteStretch);
  return font;
}

}  // namespace rollcoater

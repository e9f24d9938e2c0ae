#include "ui/art/base_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace rollcoater {

namespace {

// IPA P Gothic, the usual stand-in, sets Latin text about an eighth wider than
// the face the layout was made for; narrowed by this much, every caption keeps
// to the size its control was given.
constexpr int SubstituteStretch = 88;

bool OriginalFaceInstalled() {
  return QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐゴシック")) ||
         QFontDatabase::hasFamily(QStringLiteral("MS PGothic"));
}

}  // namespace

QFont BaseFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  static const bool original = OriginalFaceInstalled();
  if (!original) font.setStretch(SubstituteStretch);
  return font;
}

}  // namespace rollcoater

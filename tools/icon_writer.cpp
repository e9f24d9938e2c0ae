// Build helper: writes the application icon, as the program draws it, for the
// desktop entry: a PNG of SIZE x SIZE pixels, or with SIZE "scalable" an SVG.
// Usage: rollcoater-icon-writer SIZE FILE
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/art/glyphs.h"

namespace {

// The icon's own drawing is made for a 64-pixel square.
constexpr int SvgSide = 64;

bool WriteSvg(const QString& file) {
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(QSize(SvgSide, SvgSide));
  svg.setViewBox(QRect(0, 0, SvgSide, SvgSide));
  svg.setResolution(96);  // SvgSide pixels at the usual screen density
  svg.setTitle(QStringLiteral("Reverse Roll Coater"));
  svg.setDescription(QStringLiteral("Two rolls with the liquid in the gap between them"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  rollcoater::PaintApplicationIcon(painter, SvgSide);
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE|scalable FILE\n", argv[0]);
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[2]);
  if (std::strcmp(argv[1], "scalable") == 0) {
    // Painting text-free vector art needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!WriteSvg(file)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
      return 1;
    }
    return 0;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 512) {
    std::fprintf(stderr, "%s: size must be 16 to 512 pixels, or scalable\n", argv[0]);
    return 2;
  }
  if (!rollcoater::ApplicationIconImage(size).save(file, "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}

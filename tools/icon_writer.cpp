// Build helper: writes the application icon, as the program draws it, for the
// desktop entry: a PNG of SIZE x SIZE pixels, or with SIZE "scalable" an SVG;
// with SIZE "ico" a Windows icon file for the Windows programs.
// Usage: rollcoater-icon-writer SIZE FILE
#include <QBuffer>
#include <QByteArray>
#include <QFile>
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

// Little-endian fields of the icon file's header and directory.
void AppendLittleEndian(QByteArray& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A Windows icon file of PNG images, from which Windows takes the size it shows:
// a 6-byte header, a 16-byte directory entry per image, then the images.
bool WriteIco(const QString& file) {
  constexpr int Sizes[] = {16, 24, 32, 48, 64, 256};
  constexpr int Count = sizeof Sizes / sizeof Sizes[0];
  QByteArray images[Count];
  for (int i = 0; i < Count; ++i) {
    QBuffer buffer(&images[i]);
    if (!buffer.open(QIODevice::WriteOnly) || !rollcoater::ApplicationIconImage(Sizes[i]).save(&buffer, "PNG")) return false;
  }
  QByteArray ico;
  AppendLittleEndian(ico, 0, 2);      // reserved
  AppendLittleEndian(ico, 1, 2);      // an icon, not a cursor
  AppendLittleEndian(ico, Count, 2);
  unsigned offset = 6 + 16 * Count;
  for (int i = 0; i < Count; ++i) {
    const unsigned side = Sizes[i] >= 256 ? 0 : static_cast<unsigned>(Sizes[i]);  // 0 stands for 256
    AppendLittleEndian(ico, side, 1);   // width
    AppendLittleEndian(ico, side, 1);   // height
    AppendLittleEndian(ico, 0, 1);      // no palette
    AppendLittleEndian(ico, 0, 1);      // reserved
    AppendLittleEndian(ico, 1, 2);      // colour planes
    AppendLittleEndian(ico, 32, 2);     // bits per pixel
    AppendLittleEndian(ico, static_cast<unsigned>(images[i].size()), 4);
    AppendLittleEndian(ico, offset, 4);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const QByteArray& image : images) ico += image;
  QFile out(file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(ico) == ico.size() && out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE|scalable|ico FILE\n", argv[0]);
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
  if (std::strcmp(argv[1], "ico") == 0) {
    if (!WriteIco(file)) {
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

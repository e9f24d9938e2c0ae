// Build helper: writes what the Win32 program shows but cannot draw itself,
// as the Qt program draws it: the gap picture at 1 and 2 device pixels per
// pixel as runs (ui/layout/picture_runs.h) and the application icon as an
// ICO file of PNG images. The files are kept in ui/win32/.
// Usage: rollcoater-win32-art-writer FOLDER
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

#include "ui/art/gap_picture.h"
#include "ui/art/glyphs.h"
#include "ui/art/pixel_art.h"
#include "ui/layout/picture_runs.h"

namespace {

constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool Write(const QString& file, const QByteArray& bytes) {
  QFile out(file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() && out.flush();
}

QByteArray Runs(qreal ratio) {
  const auto runs = rollcoater::EncodePictureRuns(rollcoater::ToArgbImage(rollcoater::DrawGapPicture(ratio)));
  return QByteArray(reinterpret_cast<const char*>(runs.data()), qsizetype(runs.size()));
}

void Put16(QByteArray& out, int v) {
  out.append(char(v & 0xff));
  out.append(char((v >> 8) & 0xff));
}

void Put32(QByteArray& out, int v) {
  Put16(out, v & 0xffff);
  Put16(out, (v >> 16) & 0xffff);
}

// ICONDIR, one 16-byte entry per image, then the images as PNG.
QByteArray Ico() {
  QList<QByteArray> pngs;
  for (int size : IconSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    rollcoater::ApplicationIconImage(size).save(&buffer, "PNG");
    pngs << png;
  }
  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, int(pngs.size()));
  int offset = 6 + 16 * int(pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const int size = IconSizes[i];
    out.append(char(size == 256 ? 0 : size));
    out.append(char(size == 256 ? 0 : size));
    out.append(char(0));  // no palette
    out.append(char(0));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, int(pngs[i].size()));
    Put32(out, offset);
    offset += int(pngs[i].size());
  }
  for (const QByteArray& png : pngs) out += png;
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  if (!Write(folder + "gap_picture.rcpr", Runs(1)) || !Write(folder + "gap_picture_2x.rcpr", Runs(2)) ||
      !Write(folder + "rollcoater.ico", Ico())) {
    std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

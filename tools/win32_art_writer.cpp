// Build helper: writes the gap picture, which the Win32 program shows but
// cannot draw itself, as the Qt program draws it at 1 and 2 device pixels per
// pixel, as runs (ui/layout/picture_runs.h). The files are kept in ui/win32/.
// Usage: rollcoater-win32-art-writer FOLDER
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

#include "ui/art/gap_picture.h"
#include "ui/art/pixel_art.h"
#include "ui/layout/picture_runs.h"

namespace {

bool Write(const QString& file, const QByteArray& bytes) {
  QFile out(file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() && out.flush();
}

QByteArray Runs(qreal ratio) {
  const auto runs = rollcoater::EncodePictureRuns(rollcoater::ToArgbImage(rollcoater::DrawGapPicture(ratio)));
  return QByteArray(reinterpret_cast<const char*>(runs.data()), qsizetype(runs.size()));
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
  if (!Write(folder + "gap_picture.rcpr", Runs(1)) || !Write(folder + "gap_picture_2x.rcpr", Runs(2))) {
    std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

// The gap pictures kept in ui/win32/ for the Win32 program are the ones the
// Qt program draws now: run `make win32-art` after changing the drawing.
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "tests/ui/qt_test_support.h"
#include "ui/art/gap_picture.h"
#include "ui/art/pixel_art.h"
#include "ui/layout/picture_runs.h"

namespace rollcoater {
namespace {

QByteArray Kept(const char* name) {
  QFile file(QStringLiteral(ROLLCOATER_WIN32_ART "/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Win32Art, TheKeptGapPicturesAreTheDrawnOnes) {
  // The lettering follows the screen's scale: the writer draws on one of ratio 1.
  if (qApp->devicePixelRatio() != 1) GTEST_SKIP() << "the kept pictures are drawn at a device pixel ratio of 1";
  for (const auto& [name, ratio] : {std::pair("gap_picture.rcpr", 1.0), std::pair("gap_picture_2x.rcpr", 2.0)}) {
    SCOPED_TRACE(name);
    const QByteArray bytes = Kept(name);
    const auto kept = DecodePictureRuns(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept == ToArgbImage(DrawGapPicture(ratio))) << "run make win32-art";
  }
}

}  // namespace
}  // namespace rollcoater

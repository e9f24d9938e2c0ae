#include "ui/glyphs.h"

#include <QColor>

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"

namespace rollcoater {
namespace {

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

bool IsGreen(QRgb c) { return qAlpha(c) != 0 && qGreen(c) >= 128 && qRed(c) == 0 && qBlue(c) == 0; }
bool IsGreyOrWhite(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

TEST(Glyphs, NormalAndDisabledImages) {
  for (TGlyph glyph : {TGlyph::Ok, TGlyph::Close}) {
    SCOPED_TRACE(glyph == TGlyph::Ok ? "OK" : "Close");
    const QImage normal = GlyphImage(glyph, false);
    const QImage disabled = GlyphImage(glyph, true);
    for (const QImage& image : {normal, disabled}) {
      EXPECT_EQ(image.size(), QSize(GlyphSize, GlyphSize));
      EXPECT_EQ(qAlpha(image.pixel(0, GlyphSize - 1)), 0) << "bottom-left pixel is transparent";
      EXPECT_GT(CountPixels(image, [](QRgb c) { return qAlpha(c) != 0; }), 20);
    }
    // Both carry green in their normal state (the check mark, the exit sign)
    // and only greys and white when greyed.
    EXPECT_GT(CountPixels(normal, IsGreen), 10);
    EXPECT_EQ(CountPixels(disabled, [](QRgb c) { return qAlpha(c) != 0 && !IsGreyOrWhite(c); }), 0);
    const QIcon icon = GlyphIcon(glyph);
    EXPECT_TRUE(test::IconModesDiffer(icon, QIcon::Normal, QIcon::Disabled));
  }
}

TEST(Glyphs, ApplicationIconIsDrawnAtEverySize) {
  for (int size : {16, 32, 48, 64, 128}) {
    const QImage image = ApplicationIconImage(size);
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    EXPECT_GT(CountPixels(image, [](QRgb c) { return qAlpha(c) == 255; }), size * size / 5) << size;
  }
  EXPECT_FALSE(ApplicationIcon().isNull());
}

}  // namespace
}  // namespace rollcoater

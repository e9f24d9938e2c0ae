#include "ui/art/glyphs.h"

#include <QColor>

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"
#include "ui/art/folder_glyphs.h"
#include "ui/art/pixel_art.h"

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

// Folders closed and open and the four kinds of drive: each its own picture.
TEST(Glyphs, FolderChooserGlyphs) {
  const std::pair<const char*, QImage> glyphs[] = {
      {"closed folder", FolderGlyph(false)},
      {"open folder", FolderGlyph(true)},
      {"fixed", DriveGlyph(TDriveKind::Fixed)},
      {"removable", DriveGlyph(TDriveKind::Removable)},
      {"optical", DriveGlyph(TDriveKind::Optical)},
      {"network", DriveGlyph(TDriveKind::Network)},
  };
  for (const auto& [name, image] : glyphs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(image.size(), QSize(ChooserGlyphSize, ChooserGlyphSize));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "transparent around the drawing";
    EXPECT_GT(CountPixels(image, [](QRgb c) { return qAlpha(c) != 0; }), 30);
    for (const auto& [other, otherImage] : glyphs) {
      if (other != name) {
        EXPECT_NE(image, otherImage) << other;
      }
    }
  }
  for (bool open : {false, true})
    EXPECT_GT(CountPixels(FolderGlyph(open), [](QRgb c) { return c == qRgb(255, 255, 0); }), 30);
}

TEST(PixelArt, LettersAreTheSixteenColours) {
  const std::pair<char, QRgb> palette[] = {
      {'K', qRgb(0, 0, 0)},       {'M', qRgb(128, 0, 0)},     {'G', qRgb(0, 128, 0)},
      {'O', qRgb(128, 128, 0)},   {'N', qRgb(0, 0, 128)},     {'P', qRgb(128, 0, 128)},
      {'T', qRgb(0, 128, 128)},   {'S', qRgb(192, 192, 192)}, {'D', qRgb(128, 128, 128)},
      {'R', qRgb(255, 0, 0)},     {'L', qRgb(0, 255, 0)},     {'Y', qRgb(255, 255, 0)},
      {'B', qRgb(0, 0, 255)},     {'F', qRgb(255, 0, 255)},   {'A', qRgb(0, 255, 255)},
      {'W', qRgb(255, 255, 255)},
  };
  for (const auto& [letter, colour] : palette) EXPECT_EQ(PixelArtColour(letter), colour) << letter;
  EXPECT_EQ(qAlpha(PixelArtColour('.')), 0);
  // As wide as the longest row; short rows end in transparent pixels.
  const std::string_view rows[] = {"KW.", "R"};
  const QImage image = ImageFromPixelArt(rows);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
  for (QPoint p : {QPoint(2, 0), QPoint(1, 1), QPoint(2, 1)}) EXPECT_EQ(qAlpha(image.pixel(p)), 0);
}

}  // namespace
}  // namespace rollcoater

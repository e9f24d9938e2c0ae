#include "ui/art/glyphs.h"

#include <QColor>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// At a device pixel ratio above 1 the glyphs are drawn anew at the screen's
// size: not their pixels doubled, in the colours of the pixel art only
// (whole ratios), and as the icons hand them to a button.
TEST(Glyphs, DrawnAtTheDevicePixelRatio) {
  for (qreal ratio : {1.25, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const int side = int(std::lround(GlyphSize * ratio));
    for (TGlyph glyph : {TGlyph::Ok, TGlyph::Close}) {
      for (bool disabled : {false, true}) {
        const QImage image = GlyphImage(glyph, disabled, ratio);
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        const QImage doubled = GlyphImage(glyph, disabled).scaled(side, side, Qt::IgnoreAspectRatio,
                                                                   Qt::FastTransformation);
        EXPECT_NE(image.convertToFormat(QImage::Format_ARGB32), doubled.convertToFormat(QImage::Format_ARGB32));
        const QIcon icon = GlyphIcon(glyph);
        const QImage shown = icon.pixmap(QSize(GlyphSize, GlyphSize), ratio,
                                         disabled ? QIcon::Disabled : QIcon::Normal).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
      }
    }
    for (bool open : {false, true}) {
      const QImage folder = FolderGlyph(open, ratio);
      const int folderSide = int(std::lround(ChooserGlyphSize * ratio));
      EXPECT_EQ(folder.size(), QSize(folderSide, folderSide));
      EXPECT_EQ(FolderIcon(open).pixmap(QSize(ChooserGlyphSize, ChooserGlyphSize), ratio).toImage()
                    .convertToFormat(QImage::Format_ARGB32),
                folder.convertToFormat(QImage::Format_ARGB32));
    }
  }
  // A whole ratio brings in no colour the pixel art does not have.
  const QImage normal = GlyphImage(TGlyph::Ok, false);
  const QImage twice = GlyphImage(TGlyph::Ok, false, 2);
  QSet<QRgb> colours, twiceColours;
  for (int y = 0; y < normal.height(); ++y)
    for (int x = 0; x < normal.width(); ++x) colours.insert(normal.pixel(x, y));
  for (int y = 0; y < twice.height(); ++y)
    for (int x = 0; x < twice.width(); ++x) twiceColours.insert(twice.pixel(x, y));
  EXPECT_EQ(twiceColours, colours);
  // At a ratio of 1 the pixel art as it is.
  EXPECT_EQ(GlyphImage(TGlyph::Close, false, 1), GlyphImage(TGlyph::Close, false));
}

// Scale2x and Scale3x follow a diagonal edge instead of making steps of it:
// the corner of a background pixel where two ink neighbours meet takes the ink.
TEST(PixelArt, EnlargingFollowsDiagonalEdges) {
  const std::string_view rows[] = {"K..", "KK.", "KKK"};
  const QImage art = ImageFromPixelArt(rows);
  const QRgb ink = qRgb(0, 0, 0);
  const QImage two = Scale2x(art);
  ASSERT_EQ(two.size(), QSize(6, 6));
  EXPECT_EQ(two.pixel(2, 1), ink) << "lower-left corner of the background pixel (1, 0)";
  EXPECT_EQ(qAlpha(two.pixel(3, 0)), 0);
  EXPECT_EQ(qAlpha(two.pixel(2, 0)), 0);
  const QImage three = Scale3x(art);
  ASSERT_EQ(three.size(), QSize(9, 9));
  EXPECT_EQ(three.pixel(3, 2), ink) << "lower-left corner of the background pixel (1, 0)";
  EXPECT_EQ(qAlpha(three.pixel(4, 1)), 0) << "its middle stays";
  // Solid areas stay solid and the natural size gives the art unchanged.
  EXPECT_EQ(two.pixel(0, 5), ink);
  EXPECT_EQ(EnlargePixelArt(art, art.size()), art);
  EXPECT_EQ(EnlargePixelArt(art, QSize(6, 6)), two);
  EXPECT_EQ(EnlargePixelArt(art, QSize(9, 9)), three);
}

// The application icon is drawn at whatever size it is asked for, and offers
// a window manager the usual sizes.
TEST(Glyphs, ApplicationIconAtEverySizeAndRatio) {
  const QIcon icon = ApplicationIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int side : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  for (qreal ratio : {1.0, 1.5, 2.0}) {
    const int side = int(std::lround(32 * ratio));
    EXPECT_EQ(icon.pixmap(QSize(32, 32), ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              ApplicationIconImage(side)) << ratio;
  }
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

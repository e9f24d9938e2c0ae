#include "ui/art/gap_picture.h"

#include <QSet>

#include <cmath>

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"

namespace rollcoater {
namespace {

class GapPicture : public testing::Test {
protected:
  static void SetUpTestSuite() { Picture = new QImage(DrawGapPicture()); }
  static void TearDownTestSuite() {
    delete Picture;
    Picture = nullptr;
  }
  static QImage* Picture;
};

QImage* GapPicture::Picture = nullptr;

TEST_F(GapPicture, Is285By325With24BitsPerPixel) {
  EXPECT_EQ(Picture->size(), QSize(285, 325));
  EXPECT_EQ(Picture->format(), QImage::Format_RGB888);
  EXPECT_EQ(Picture->depth(), 24);
}

TEST_F(GapPicture, HoldsExactlyTheFourColours) {
  QSet<QRgb> colours;
  for (int y = 0; y < Picture->height(); ++y)
    for (int x = 0; x < Picture->width(); ++x) colours.insert(Picture->pixel(x, y));
  const QSet<QRgb> expected = {PictureBackground, PictureInk, PictureLiquid, PictureWhite};
  EXPECT_EQ(colours, expected);
}

// The window cuts off the right-most 16 columns and the bottom row.
TEST_F(GapPicture, CutOffPartIsBackgroundOnly) {
  for (int y = 0; y < Picture->height(); ++y)
    for (int x = GapPictureShownWidth; x < Picture->width(); ++x)
      ASSERT_EQ(Picture->pixel(x, y), PictureBackground) << x << "," << y;
  for (int x = 0; x < Picture->width(); ++x)
    ASSERT_EQ(Picture->pixel(x, GapPictureShownHeight), PictureBackground) << x;
}

// Between X2 and X1 the liquid fills the gap from roll to roll: a column just
// off the dimension lines holds liquid above and below the middle line, and
// the gap's middle is dry just upstream of X2 and just downstream of X1.
TEST_F(GapPicture, LiquidFillsTheGapBetweenX2AndX1) {
  const TGapPictureLayout g = GapPictureLayout();
  ASSERT_LT(g.X2, g.CentreX);
  ASSERT_GT(g.X1, g.CentreX);
  int liquidColumns = 0;
  for (int x = g.X2 + 10; x <= g.X1 - 6; ++x) {
    int liquid = 0;
    for (int dy = -6; dy <= 6; ++dy) liquid += Picture->pixel(x, g.MiddleY + dy) == PictureLiquid;
    if (liquid >= 10) ++liquidColumns;  // room for the dash-dot line and a few dimension marks
  }
  EXPECT_GE(liquidColumns, (g.X1 - 6 - (g.X2 + 10)) * 3 / 4);
  EXPECT_EQ(Picture->pixel(g.CentreX - 3, g.MiddleY - 4), PictureLiquid);
  EXPECT_EQ(Picture->pixel(g.CentreX + 12, g.MiddleY + 4), PictureLiquid);
  EXPECT_EQ(Picture->pixel(g.X2 - 12, g.MiddleY - 2), PictureBackground);
  EXPECT_EQ(Picture->pixel(g.X1 + 6, g.MiddleY - 4), PictureBackground);
}

// At a device pixel ratio above 1 the picture is drawn anew with finer lines
// and lettering, still in the four colours only, the cut-off part still
// background.
TEST_F(GapPicture, DrawnAtTheDevicePixelRatio) {
  const QSet<QRgb> four = {PictureBackground, PictureInk, PictureLiquid, PictureWhite};
  for (qreal ratio : {1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const QImage fine = DrawGapPicture(ratio);
    EXPECT_EQ(fine.devicePixelRatio(), ratio);
    EXPECT_EQ(fine.size(), QSize(int(std::ceil(285 * ratio)), int(std::ceil(325 * ratio))));
    QSet<QRgb> colours;
    for (int y = 0; y < fine.height(); ++y)
      for (int x = 0; x < fine.width(); ++x) colours.insert(fine.pixel(x, y));
    EXPECT_EQ(colours, four);
    for (int y = 0; y < fine.height(); ++y)
      for (int x = int(std::ceil(GapPictureShownWidth * ratio)) + 1; x < fine.width(); ++x)
        ASSERT_EQ(fine.pixel(x, y), PictureBackground) << x << "," << y;
    const QImage doubled = Picture->scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differing = 0;
    for (int y = 0; y < fine.height(); ++y)
      for (int x = 0; x < fine.width(); ++x) differing += fine.pixel(x, y) != doubled.pixel(x, y);
    EXPECT_GT(differing, fine.width() * fine.height() / 100) << "not the pixels of the 1x picture";
  }
  // The liquid is where it is at a ratio of 1.
  const TGapPictureLayout g = GapPictureLayout();
  const QImage twice = DrawGapPicture(2);
  EXPECT_EQ(twice.pixel(2 * (g.CentreX - 3), 2 * (g.MiddleY - 4)), PictureLiquid);
  EXPECT_EQ(twice.pixel(2 * (g.X2 - 12), 2 * (g.MiddleY - 2)), PictureBackground);
}

TEST_F(GapPicture, DrawingIsRepeatable) { EXPECT_EQ(DrawGapPicture(), *Picture); }

}  // namespace
}  // namespace rollcoater

/*
 * Turns the glyphs' pixel art into images and icons, and paints the application icon from vector
 * shapes. A button glyph, whether asked for as a single image or as an icon, goes through one
 * helper that greys before it enlarges. The application icon has one painting routine, which the
 * image and the icon reuse at the size asked for.
 */
#include "ui/art/glyphs.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/art/art_icon_engine.h"
#include "ui/art/pixel_art.h"

namespace rollcoater {

namespace {

// A glyph at a size in device pixels: the pixel art, greyed first when disabled.
QImage GlyphAt(TGlyph glyph, bool disabled, QSize deviceSize) {
  const TArgbImage normal = ArgbFromPixelArt(GlyphArt(glyph));
  return EnlargePixelArt(ToQImage(disabled ? Greyed(normal) : normal), deviceSize);
}

}  // namespace

QImage GlyphImage(TGlyph glyph, bool disabled, qreal ratio) {
  // Rounded to whole device pixels: at ratio 1.25 the 18-pixel glyph comes to 22.5 and is made 23
  // wide.
  const int side = int(std::lround(GlyphSize * ratio));
  QImage image = GlyphAt(glyph, disabled, QSize(side, side));
  image.setDevicePixelRatio(ratio);
  return image;
}

QIcon GlyphIcon(TGlyph glyph) {
  return ArtIcon(QSize(GlyphSize, GlyphSize), [glyph](QSize deviceSize, QIcon::Mode mode) {
    return GlyphAt(glyph, mode == QIcon::Disabled, deviceSize);
  });
}

void PaintApplicationIcon(QPainter& p, qreal size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Coordinates from here on are in a 64-unit square, whatever the size.
  p.scale(size / 64.0, size / 64.0);
  // Liquid filling the gap between the rolls.
  QPainterPath rolls;
  rolls.addEllipse(QPointF(32, 13), 13, 13);
  rolls.addEllipse(QPointF(32, 50), 14, 14);
  QPainterPath gap;
  gap.addRect(QRectF(17, 17, 30, 30));
  // The circles end at y = 26 and start at y = 36, so 10 units of liquid remain on the line of
  // centres.
  p.fillPath(gap.subtracted(rolls), QColor(66, 184, 252));
  const QPen outline(QColor(0, 0, 0), 2.0);
  p.setPen(outline);
  p.setBrush(QColor(192, 192, 192));
  p.drawEllipse(QPointF(32, 13), 13, 13);  // roll 2
  p.setBrush(QColor(160, 160, 160));
  p.drawEllipse(QPointF(32, 50), 14, 14);  // roll 1
  p.setBrush(QColor(0, 0, 0));
  p.drawEllipse(QPointF(32, 13), 2.5, 2.5);
  p.drawEllipse(QPointF(32, 50), 2.5, 2.5);
  p.restore();
}

QImage ApplicationIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, and the painting leaves the corners untouched.
  image.fill(Qt::transparent);
  QPainter p(&image);
  PaintApplicationIcon(p, size);
  return image;
}

QIcon ApplicationIcon() {
  return ArtIcon(
      QSize(64, 64),
      [](QSize deviceSize, QIcon::Mode) { return ApplicationIconImage(deviceSize.width()); },
      {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64),
       QSize(128, 128), QSize(256, 256)});
}

}  // namespace rollcoater

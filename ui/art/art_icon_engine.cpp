/*
 * Wraps a drawing function in a Qt icon engine, so that Qt's requests for a pixmap end in a fresh
 * drawing at the exact device size instead of a scaled bitmap. Both pixmap and paint go through
 * scaledPixmap, which draws once per size and mode and then answers from the cache. The drawing
 * must therefore depend on nothing but these two.
 */
#include "ui/art/art_icon_engine.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <utility>

namespace rollcoater {

namespace {

class TArtIconEngine : public QIconEngine {
public:
  TArtIconEngine(QSize natural, TArtDrawing draw, QList<QSize> sizes)
      : Natural(natural), Draw(std::move(draw)), Sizes(std::move(sizes)) {
    if (Sizes.isEmpty()) Sizes = {Natural};
  }

  QIconEngine* clone() const override { return new TArtIconEngine(*this); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return Sizes; }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // `size` is in device pixels already.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
    if (size.isEmpty()) return {};
    // Active and Selected share the Normal drawing, and so its cache entry.
    const QIcon::Mode drawn = mode == QIcon::Disabled ? QIcon::Disabled : QIcon::Normal;
    const auto key = std::pair(std::pair(size.width(), size.height()), int(drawn));
    auto found = Cache.constFind(key);
    if (found != Cache.constEnd()) return *found;
    const QPixmap pixmap = QPixmap::fromImage(Draw(size, drawn));
    Cache.insert(key, pixmap);
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16-pixel rectangle at ratio 1.5 asks for 24 device pixels.
    const QSize device(int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio)));
    QPixmap pixmap = scaledPixmap(device, mode, state, ratio);
    // Set on a local copy, which detaches, so the cached pixmap keeps a ratio of 1.
    pixmap.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), pixmap);
  }

  QString key() const override { return QStringLiteral("rollcoater-art"); }

private:
  QSize Natural;
  TArtDrawing Draw;
  QList<QSize> Sizes;
  QHash<std::pair<std::pair<int, int>, int>, QPixmap> Cache;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon ArtIcon(QSize natural, TArtDrawing draw, QList<QSize> sizes) {
  return QIcon(new TArtIconEngine(natural, std::move(draw), std::move(sizes)));
}

}  // namespace rollcoater

/*
 * Paints a cached pixmap, which Picture draws on first use and again when the ratio changes.
 */
#include "ui/windows/picture_box.h"

#include <QPainter>

#include <utility>

namespace rollcoater {

TPictureBox::TPictureBox(TDrawing draw, QWidget* parent) : QWidget(parent), Draw(std::move(draw)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

const QPixmap& TPictureBox::Picture() const {
  const qreal ratio = devicePixelRatioF();
  if (Drawn.isNull() || DrawnRatio != ratio) {
    Drawn = QPixmap::fromImage(Draw(ratio));
    // At ratio 2, a 200-pixel-wide image then covers 100 logical pixels instead of 200.
    Drawn.setDevicePixelRatio(ratio);
    DrawnRatio = ratio;
  }
  return Drawn;
}

void TPictureBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, Picture());
}

}  // namespace rollcoater

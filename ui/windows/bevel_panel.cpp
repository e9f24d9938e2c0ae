/*
 * Paints a panel's frame as two nested one-pixel bevels in the palette's light and dark colours.
 * The constructor reserves the same widths as contents margins that paintEvent later draws in, so
 * a layout inside the panel stays clear of the bevels.
 */
#include "ui/windows/bevel_panel.h"

#include <QPainter>

namespace rollcoater {

namespace {

// One 1-pixel bevel along the inside of rect: light top-left and dark
// bottom-right when raised, the other way round when lowered.
void DrawBevel(QPainter& painter, const QRect& rect, TBevel bevel, const QPalette& palette) {
  if (bevel == TBevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor& topLeft = bevel == TBevel::Raised ? light : dark;
  const QColor& bottomRight = bevel == TBevel::Raised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  // Drawn second, so the top-right and bottom-left corner pixels, which both pairs of lines share,
  // take this colour.
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

int Width(TBevel bevel) { return bevel == TBevel::None ? 0 : 1; }

}  // namespace

TBevelPanel::TBevelPanel(TBevel outer, TBevel inner, QWidget* parent)
    : QFrame(parent), Outer(outer), Inner(inner) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  const int margin = Width(outer) + Width(inner);
  setContentsMargins(margin, margin, margin, margin);
}

void TBevelPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRect rect = this->rect();
  DrawBevel(painter, rect, Outer, palette());
  // With an outer bevel, a 100 by 50 panel leaves 98 by 48 for the inner one; without it the inner
  // bevel sits at the edge.
  rect.adjust(Width(Outer), Width(Outer), -Width(Outer), -Width(Outer));
  DrawBevel(painter, rect, Inner, palette());
}

}  // namespace rollcoater

/*
 * Paints a group box by hand: background, etched frame, then caption. FrameTop and CaptionRect
 * both measure the widget's current font, so frame and caption move together when the font
 * changes.
 */
#include "ui/windows/group_box.h"

#include <QFontMetrics>
#include <QPainter>

namespace rollcoater {

namespace {

// A 1-pixel outline along the inside of rect.
void Outline(QPainter& painter, const QRect& rect, const QColor& colour) {
  painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
  painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
  painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
  painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

}  // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  setFocusPolicy(Qt::NoFocus);
}

int TGroupBox::FrameTop() const { return GroupBoxFrameTop(QFontMetrics(font()).height()); }

QRect TGroupBox::CaptionRect() const {
  const QFontMetrics metrics(font());
  return {GroupBoxCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // Etched: a light outline one pixel down and right of a dark one, the dark
  // one drawn last.
  const QRect frame(0, FrameTop(), width() - 1, height() - 1 - FrameTop());
  // At width 100, height 50 and frame top 6, the dark outline covers columns 0 to 98 and rows 6 to
  // 48, the light one 1 to 99 and 7 to 49, just inside the widget.
  Outline(painter, frame.translated(1, 1), palette().color(QPalette::Light));
  Outline(painter, frame, palette().color(QPalette::Dark));
  if (title().isEmpty()) return;
  const QRect caption = CaptionRect();
  // Clears the frame lines behind the text, so it comes after both outlines and before the text.
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

}  // namespace rollcoater

/*
 * Paints list rows in two passes and fixes their height. paint lets the style draw a copy of the
 * row without its text, then draws the text itself at the height RowBaseline gives. The indent
 * comes from the row's DepthRole data; it shifts the row in paint and widens it in sizeHint, so
 * the two have to stay in step.
 */
#include "ui/folder_chooser/list_row_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace rollcoater {

// With ascent 10 and descent 3 the line is 13: a 16-pixel row at 0 gets (16 - 13) / 2 + 10 = 11,
// while a 12-pixel row gets 12 - 3 = 9 and loses one pixel of the ascent.
int RowBaseline(int rowTop, int rowHeight, const QFontMetrics& metrics) {
  const int line = metrics.ascent() + metrics.descent();
  if (line <= rowHeight) return rowTop + (rowHeight - line) / 2 + metrics.ascent();
  return rowTop + rowHeight - metrics.descent();
}

TListRowDelegate::TListRowDelegate(int rowHeight, int indentPerDepth, QObject* parent)
    : QStyledItemDelegate(parent), RowHeight(rowHeight), IndentPerDepth(indentPerDepth) {}

int TListRowDelegate::Indent(const QModelIndex& index) const {
  return index.data(DepthRole).toInt() * IndentPerDepth;
}

// The style draws the row without its text (background, selection, glyph,
// focus); the text follows at the row's baseline where the style would have
// put it across.
void TListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem row(option);
  initStyleOption(&row, index);
  row.rect.setLeft(option.rect.left() + Indent(index));
  const QWidget* widget = option.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  // Has to run while row still holds its text, because the style works out the text rectangle from
  // it; the text is cleared only afterwards.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &row, widget)
                             .adjusted(margin, 0, -margin, 0);
  const QString text = row.text;
  row.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
  if (text.isEmpty()) return;

  const QFontMetrics metrics(row.font);
  const QPalette::ColorGroup group = !(row.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (row.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
  const QPalette::ColorRole role =
      (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
  painter->save();
  // Keeps a line taller than the row from spilling into the neighbouring rows.
  painter->setClipRect(textRect & option.rect);
  painter->setFont(row.font);
  painter->setPen(row.palette.color(group, role));
  painter->drawText(QPoint(textRect.left(), RowBaseline(option.rect.top(), option.rect.height(), metrics)),
                    metrics.elidedText(text, row.textElideMode, textRect.width()));
  painter->restore();
}

QSize TListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // Only the style's width is used; its height is dropped, so the font cannot change the row
  // height.
  return {QStyledItemDelegate::sizeHint(option, index).width() + Indent(index), RowHeight};
}

}  // namespace rollcoater

#include "ui/folder_chooser/list_row_delegate.h"

namespace rollcoater {

TListRowDelegate::TListRowDelegate(int rowHeight, int indentPerDepth, QObject* parent)
    : QStyledItemDelegate(parent), RowHeight(rowHeight), IndentPerDepth(indentPerDepth) {}

int TListRowDelegate::Indent(const QModelIndex& index) const {
  return index.data(DepthRole).toInt() * IndentPerDepth;
}

void TListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(option.rect.left() + Indent(index));
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize TListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width() + Indent(index), RowHeight};
}

}  // namespace rollcoater

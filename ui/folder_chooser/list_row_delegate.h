#pragma once
// Draws the rows of a list at a fixed height, each indented by its depth.
#include <QStyledItemDelegate>

namespace rollcoater {

// The item data role that holds a row's depth (an int; none: 0).
inline constexpr int DepthRole = Qt::UserRole + 1;

class TListRowDelegate : public QStyledItemDelegate {
public:
  TListRowDelegate(int rowHeight, int indentPerDepth, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  int Indent(const QModelIndex& index) const;

  int RowHeight;
  int IndentPerDepth;
};

}  // namespace rollcoater

#pragma once
// Draws the rows of a list at a fixed height, each indented by its depth, the
// text placed by the font's ascent and descent so that no glyph loses its top
// or its tail to the row's edge.
#include <QStyledItemDelegate>

class QFontMetrics;

namespace rollcoater {

// The item data role that holds a row's depth (an int; none: 0).
inline constexpr int DepthRole = Qt::UserRole + 1;

// The baseline of a line of text in a row: the line (ascent over descent)
// centred in the row when it fits; in a row lower than the line, the descent
// just inside the row's bottom, since the ascent holds room above the
// tallest letters that the letters do not use.
int RowBaseline(int rowTop, int rowHeight, const QFontMetrics& metrics);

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

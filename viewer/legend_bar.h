#pragma once
// One legend for every chart of the page: an entry per file and case in its
// colour (a click hides or shows it everywhere, a double click shows it
// alone), then what solid and dashed lines mean. Wraps onto more lines when narrow.
#include <QColor>
#include <QWidget>

#include <vector>

#include "viewer/chart_content.h"

namespace rollcoater {

class TLegendBar : public QWidget {
  Q_OBJECT
public:
  explicit TLegendBar(QWidget* parent = nullptr);
  void SetItems(std::vector<TLegendItem> items);
  const std::vector<TLegendItem>& Items() const { return items_; }
  // Where each item is drawn at the widget's width.
  std::vector<QRect> ItemRects() const { return Layout(width()).first; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

signals:
  // A press on an entry hides or shows it; a double click leaves it as it
  // was and shows it alone, or everything again.
  void Clicked(const QString& key);
  void DoubleClicked(const QString& key);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  // The items' rectangles at `width`, and the height they take.
  std::pair<std::vector<QRect>, int> Layout(int width) const;
  int At(QPoint p) const;

  std::vector<TLegendItem> items_;
  QString pressed_;      // the entry of the last press, for a double click that follows
  quint64 pressedAt_ = 0;  // its time stamp
};

}  // namespace rollcoater

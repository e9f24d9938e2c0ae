#pragma once
// The labels of a QChart's marked points, placed by the label placer around
// the curves as drawn whenever the plot area or an axis range changes.
#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>

#include <vector>

#include "viewer/chart_content.h"

namespace rollcoater {

// The labels of a chart's marked points, placed so that none overlaps
// another, a mark or the edge of the plot whenever the plot area or an axis
// range changes; a label with no room is left out.
class TChartLabels : public QObject {
  Q_OBJECT
public:
  using TMark = TChartMark;
  // The labels of `chart`, made on first use.
  static TChartLabels* Of(QChart* chart);
  // No placing until the marks are set: the chart's axes and curves change first.
  void Hold() { holding_ = true; }
  // Places the labels of the marks held (SetMarks: of new marks).
  void Release();
  void SetMarks(std::vector<TMark> marks);
  const std::vector<TMark>& Marks() const { return marks_; }
  // Places the labels again.
  void Place();
  // The labels shown, in the chart's coordinates.
  std::vector<QRectF> Shown() const;

private:
  explicit TChartLabels(QChart* chart);
  QChart* chart_;
  std::vector<TMark> marks_;
  std::vector<QGraphicsSimpleTextItem*> items_;
  std::vector<QGraphicsLineItem*> leaders_;
  bool holding_ = false;
};

// The size of a mark on the screen, in pixels.
inline constexpr qreal MarkSize = 9;

}  // namespace rollcoater

#pragma once
// The labels of a QChart's marked points, placed by the label placer around
// the curves as drawn whenever the plot area or an axis range changes.
#include <QChart>
#include <QFontMetricsF>
#include <QHash>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>

#include <optional>
#include <vector>

#include "viewer/chart_content.h"

namespace rollcoater {

// The labels of a chart's marked points, placed so that none overlaps
// another, a mark, a curve, a leader line or the edge of the plot whenever the
// plot area or an axis range changes. A mark with no such place for its text
// takes a small number, and the text goes into a key below the plot, in the
// chart's bottom margin.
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
  // The lines of the key below the plot ("1  Pmax 28.8 Pa"), in the order of their numbers.
  QStringList Key() const;

private:
  explicit TChartLabels(QChart* chart);
  // Places the labels in the plot as it is; the key's lines it needs.
  int PlaceOnce();
  void ShowKey(const QStringList& key, const std::vector<QColor>& colours);
  // The labels' font: the axes' own; every text item takes it when it changes.
  const QFont& UseFont();
  // The width of a label's box, whole pixels as the text item's own box has them.
  qreal BoxWidth(const QString& text);
  QChart* chart_;
  QFont font_;
  std::optional<QFontMetricsF> metrics_;
  QHash<QString, qreal> widths_;  // BoxWidth's, in font_
  QMargins margins_;  // the chart's own, without the key
  std::vector<TMark> marks_;
  std::vector<QGraphicsSimpleTextItem*> items_;
  std::vector<QGraphicsLineItem*> leaders_;
  std::vector<QGraphicsSimpleTextItem*> key_;
  int keyLines_ = 0;    // the lines the bottom margin holds
  bool mayShrink_ = true;  // once after new marks: the key then only grows, so the layout settles; never for new values of the same marks
  bool holding_ = false, placing_ = false;
};

// The size of a mark on the screen, in pixels.
inline constexpr qreal MarkSize = 9;

}  // namespace rollcoater

#pragma once
// A chart view that shows a TChartContent on a QChart, setting only what
// changed, and zooms and pans (chart_zoom.cpp).
#include <QChart>
#include <QChartView>

#include <functional>
#include <optional>
#include <vector>

#include "viewer/chart_content.h"
#include "viewer/chart_labels.h"

class QRubberBand;
class QValueAxis;

namespace rollcoater {

// The key of the entry a series belongs to; empty for the legend's line styles.
QString EntryKeyOf(const QAbstractSeries* s);

// The label format of an axis's ticks: as many decimals as the step needs,
// exponents beyond the plain range.
QString LabelFormat(const TNiceAxis& a);
// Sets the axis to the range and step, a coarser step first.
void SetRangeAndStep(QValueAxis* to, const TNiceAxis& a);

// Sets the axis to nice ticks and labels with the decimals they need whenever its range changes (zoom, pan).
void FollowNiceTicks(QValueAxis* axis, int maxTicks);

// A chart view with the wheel zooming about the pointer, Shift+drag zooming
// into a rectangle, the middle button panning, and Home going back to the
// whole chart. The plain left click is left to subclasses.
class TZoomChartView : public QChartView {
  Q_OBJECT
public:
  explicit TZoomChartView(QWidget* parent = nullptr);
  // Shows `content`, setting only what differs; a chart of another shape
  // (other series or axes) is made anew. A zoomed chart keeps its ranges.
  void Show(const TChartContent& content);
  // The whole chart again, at the ranges of what it shows now (Home).
  void ShowWhole();

protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The series' points, all of them or those of the curves that differ from `before`'s.
  void ShowPoints(const TChartContent* before);
  void Zoom(const std::function<void()>& change);

  TChartContent content_;
  QRubberBand* band_ = nullptr;
  QPoint bandFrom_;
  std::optional<QPoint> panFrom_;
};

}  // namespace rollcoater

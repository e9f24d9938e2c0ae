#pragma once
// The page of charts, flow map and key figures for the open files; what the
// window shows and what the export writes.
#include <QChartView>
#include <QWidget>

#include <optional>
#include <vector>

#include "viewer/results_set.h"

class QTableWidget;

namespace rollcoater {

class TFlowMapWidget;

// A chart view that tells the x a click points at.
class TPickChartView : public QChartView {
  Q_OBJECT
public:
  using QChartView::QChartView;

signals:
  void Picked(double x);

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class TResultsPage : public QWidget {
  Q_OBJECT
public:
  explicit TResultsPage(const TResultsSet& files, QWidget* parent = nullptr);

  // The cases the viewer computes itself, shown after the files.
  void SetCases(std::vector<TOpenFile> cases) { cases_ = std::move(cases); }
  // The files, then the cases: what every chart and the key figures show.
  std::vector<TOpenFile> Entries() const;

  // Builds everything anew from the files and cases.
  void Refresh();
  // Shows the velocity profile at x (the table row nearest to it).
  void PickX(std::optional<double> x);
  std::optional<double> PickedX() const { return picked_; }

  // Renders the page at `scale` device pixels per pixel onto a white image.
  QImage RenderImage(qreal scale);
  // Writes the page as a vector drawing; false when the file cannot be written.
  bool WriteSvg(const QString& path);

  QChartView* PressureView() const { return pressure_; }
  QChartView* GapView() const { return gap_; }
  QChartView* VelocityView() const { return velocity_; }
  TFlowMapWidget* FlowMap() const { return map_; }
  QTableWidget* Figures() const { return figures_; }

private:
  void ReplaceChart(QChartView* view, QChart* chart);
  void FillFigures(const std::vector<TOpenFile>& entries);

  const TResultsSet& files_;
  std::vector<TOpenFile> cases_;
  TPickChartView* pressure_;
  QChartView* gap_;
  QChartView* velocity_;
  TFlowMapWidget* map_;
  QTableWidget* figures_;
  std::optional<double> picked_;
};

}  // namespace rollcoater

#pragma once
// The page of charts, flow map and key figures for the open files; what the
// window shows and what the export writes.
#include <QWidget>

#include <optional>
#include <vector>

#include "viewer/charts.h"
#include "viewer/page_content.h"
#include "viewer/results_set.h"

class QComboBox;
class QTableWidget;

namespace rollcoater {

class TFlowMapWidget;
class TLegendBar;

// A chart view that tells the x a click points at; the arrow keys move the
// picked x by one row of the first file's table.
class TPickChartView : public TZoomChartView {
  Q_OBJECT
public:
  using TZoomChartView::TZoomChartView;

signals:
  void Picked(double x);
  void Stepped(int rows);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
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
  // Moves the picked x by `rows` rows of the first entry with a table.
  void StepPickedX(int rows);

  // Hides or shows an entry (by EntryKey) in every chart; shows it alone, or
  // everything again when it is alone already.
  void ToggleEntry(const QString& key);
  void SoloEntry(const QString& key);
  const QSet<QString>& HiddenEntries() const { return style_.Hidden; }
  // The entry the flow map shows.
  void ChooseFlowMap(const QString& key);
  QString FlowMapEntry() const { return mapKey_; }

  // What the page shows of its entries: the picked x, hidden entries, the flow map's entry.
  TResultsView View() const { return {picked_, style_, mapKey_}; }

  // The key figures as tab-separated text with every digit the values carry.
  QString FiguresText() const;

  QChartView* PressureView() const { return pressure_; }
  QChartView* GapView() const { return gap_; }
  QChartView* VelocityView() const { return velocity_; }
  TFlowMapWidget* FlowMap() const { return map_; }
  QComboBox* FlowMapChoice() const { return mapChoice_; }
  QTableWidget* Figures() const { return figures_; }
  TLegendBar* Legend() const { return legend_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // The figures' widest share of the page: see resizeEvent.
  void FitFiguresWidth();
  void FillFigures(const std::vector<TOpenFile>& entries);
  void FillFiguresTable(const TFiguresTable& t);
  void FillFlowMap(const std::vector<TOpenFile>& entries);
  void FillLegend(const std::vector<TOpenFile>& entries);

  const TResultsSet& files_;
  std::vector<TOpenFile> cases_;
  TLegendBar* legend_;
  TPickChartView* pressure_;
  TZoomChartView* gap_;
  TZoomChartView* velocity_;
  QWidget* mapBox_;
  QComboBox* mapChoice_;
  TFlowMapWidget* map_;
  QTableWidget* figures_;
  std::optional<double> picked_;
  TChartStyle style_;
  QString mapKey_;
  QStringList figureHeads_;  // the columns the table's widths were set for
  TFiguresTable figuresShown_;
};

}  // namespace rollcoater

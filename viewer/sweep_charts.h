#pragma once
// The window of a sweep's CSV or a tolerance table: the chart of one result
// column (sweep_content.h) in the results page's chart view, with its
// column, kind and log axis chosen, and its export. One window per file.
#include <QWidget>

#include "viewer/charts.h"
#include "viewer/sweep_content.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace rollcoater {

// True for a name ending in ".csv" (any case): File > Open, the command line
// and drag and drop read such a file as a sweep's CSV, any other as a results file.
bool IsSweepCsvName(const QString& path);

// Reads the CSV at `path` and shows it in a TSweepChartView window under
// `parent`; false and the reason in `error` when it cannot be read.
bool OpenSweepChart(const QString& path, QWidget* parent, QString* error);

class TSweepChartView : public QWidget {
  Q_OBJECT
public:
  // A window of its own (under `parent`) titled with `name`.
  TSweepChartView(TSweepTable table, const QString& name, QWidget* parent = nullptr);

  QComboBox* ColumnBox() const { return column_; }
  // "Line over NAME" (one input varies), "Curves over NAME" (a grid of two), "Histogram"
  QComboBox* KindBox() const { return kind_; }
  QCheckBox* LogBox() const { return log_; }
  TZoomChartView* View() const { return view_; }
  const TChartContent& Content() const { return content_; }
  const TNominal& Nominal() const { return nominal_; }
  TSweepChartChoice Choice() const;

private:
  // A new column or chart kind: its log scale, then the chart.
  void ChoiceChanged();
  void Redraw();
  void Export();

  TSweepTable table_;
  TNominal nominal_;
  QString name_;
  QComboBox* column_;
  QComboBox* kind_;
  QCheckBox* log_;
  QLabel* note_;
  TZoomChartView* view_;
  TChartContent content_;
};

}  // namespace rollcoater

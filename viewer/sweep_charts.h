#pragma once
// The charts of a sweep's CSV or a tolerance table: a result column over the
// one varied input, or the histogram of a result column with the value of the
// nominal case (the inputs' medians) marked; one window per file.
#include <QChart>
#include <QWidget>

#include <optional>

#include "viewer/sweep_table.h"

class QChartView;
class QComboBox;
class QLabel;

namespace rollcoater {

// True for a name ending in ".csv" (any case): File > Open, the command line
// and drag and drop read such a file as a sweep's CSV, any other as a results file.
bool IsSweepCsvName(const QString& path);

// Reads the CSV at `path` and shows it in a TSweepChartView window under
// `parent`; false and the reason in `error` when it cannot be read.
bool OpenSweepChart(const QString& path, QWidget* parent, QString* error);

// "Hr (cm)", "trials": a column's axis title.
QString AxisTitle(std::string_view column);

// The column over the varied input, one line through the complete rows.
QChart* NewSweepLineChart(const TLineData& d);

// The column's counts as bars from bin edge to bin edge, and a dashed vertical
// line at `nominal` when there is one.
QChart* NewHistogramChart(const THistogram& h, std::string_view column, std::optional<double> nominal);

class TSweepChartView : public QWidget {
  Q_OBJECT
public:
  // A window of its own (under `parent`) titled with `name`.
  TSweepChartView(TSweepTable table, const QString& name, QWidget* parent = nullptr);

  QComboBox* ColumnBox() const { return column_; }
  QComboBox* KindBox() const { return kind_; }  // "Line over NAME" (only when one input varies), "Histogram"
  QChartView* View() const { return view_; }
  const TNominal& Nominal() const { return nominal_; }

private:
  void Redraw();

  TSweepTable table_;
  TNominal nominal_;
  QComboBox* column_;
  QComboBox* kind_;
  QLabel* note_;
  QChartView* view_;
};

}  // namespace rollcoater

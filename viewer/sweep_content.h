#pragma once
// What the chart of a sweep's CSV or a tolerance table shows, as a
// TChartContent that the window's chart view and a page both draw: a result
// column over the one varied input, a family of curves over a grid of two
// inputs, or the histogram with the nominal case and the samples' mean,
// sd and percentiles. QtGui types only.
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/result_quantities.h"
#include "viewer/chart_content.h"
#include "viewer/sweep_table.h"

namespace rollcoater {

// The column a sweep's chart shows first: the carried-over film, what a sweep is mostly for.
inline constexpr std::string_view SweepFirstColumn = Result("Hr").Name;

// "Hr (cm)", "trials": a column's axis title.
QString AxisTitle(std::string_view column);

enum class TSweepChartKind { Line, Family, Histogram };

// A grid over two inputs: the slower-varying one gives a curve for each of
// its values over the faster-varying one. At most MaxFamilyCurves curves.
struct TGridInputs {
  std::size_t Slow = 0, Fast = 0;  // indices into Inputs
};
inline constexpr std::size_t MaxFamilyCurves = 24;
std::optional<TGridInputs> GridOf(const TSweepTable& t);

// The charts a table offers, the one it opens with first: the line when one
// input varies in one direction, the family over a grid of two inputs, else the histogram.
std::vector<TSweepChartKind> SweepChartKinds(const TSweepTable& t);

// More than two decades between the smallest and the largest value, all positive.
bool SpansDecades(const std::vector<double>& values);

struct TSampleStats {
  std::size_t Count = 0;
  double Mean = 0, Sd = 0, P5 = 0, P50 = 0, P95 = 0;
};
// Of the finite values; the percentiles between order statistics, linearly.
TSampleStats StatsOf(std::vector<double> values);

// The chart of `column` as `kind`; `log` sets the value axis to decades
// (the line and the family; only where every value shown is positive),
// nullopt as SpansDecades says.
struct TSweepChartChoice {
  std::string Column{SweepFirstColumn};
  TSweepChartKind Kind = TSweepChartKind::Histogram;
  std::optional<bool> Log;
};
TChartContent SweepChartContent(const TSweepTable& t, const TNominal& nominal, const TSweepChartChoice& choice);

// Whether the chart of `choice` has its value axis in decades.
bool SweepChartLog(const TSweepTable& t, const TSweepChartChoice& choice);

}  // namespace rollcoater

/*
 * Turns a sweep table and a choice of column and chart kind into a TChartContent.
 * SweepChartContent settles the log scale, then builds a line over the one varied input, a family
 * of curves over a grid of two, or a histogram, and falls back to the histogram when the table
 * does not fit the kind asked for. The values drawn come from complete rows only, since a failed
 * row may hold NaN. GridOf and SweepChartKinds decide what a table offers, and StatsOf supplies
 * the histogram's mean and percentile lines.
 */
#include "viewer/sweep_content.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <set>

#include "model/inputs.h"

namespace rollcoater {
namespace {

// Okabe-Ito blue for the data, vermillion for the nominal case.
const QColor DataColour(0, 114, 178);
const QColor NominalColour(213, 94, 0);
const QColor StatsColour(60, 60, 60);

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Value(double v, std::string_view column) {
  const std::string_view unit = ColumnUnit(column);
  return QString::fromStdString(EngineeringText(v, std::string(unit)));
}

// A family's colours along a path from blue through green to orange and red,
// never black: the palette's black is for axes and texts.
QColor FamilyColour(std::size_t k, std::size_t count) {
  static const QColor anchors[] = {QColor(0x33, 0x22, 0x88), QColor(0x00, 0x72, 0xb2), QColor(0x00, 0x9e, 0x73),
                                   QColor(0xe6, 0x9f, 0x00), QColor(0xd5, 0x5e, 0x00), QColor(0xaa, 0x33, 0x77)};
  constexpr std::size_t n = std::size(anchors);
  // Spreads the curves evenly over the five stretches between the six anchors. For the middle one
  // of three curves t is 0.5 * 5 = 2.5, halfway between anchors 2 and 3, which gives (115, 159,
  // 58). A single curve takes the first anchor.
  const double t = count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) * (n - 1) : 0;
  // The last curve has t = 5; the limit keeps i at 4 with f = 1, so that anchors[i + 1] stays
  // inside the array.
  const std::size_t i = std::min(static_cast<std::size_t>(t), n - 2);
  const double f = t - static_cast<double>(i);
  const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return QColor(mix(anchors[i].red(), anchors[i + 1].red()), mix(anchors[i].green(), anchors[i + 1].green()),
                mix(anchors[i].blue(), anchors[i + 1].blue()));
}

// How often an input's value changes from one row to the next.
std::size_t Changes(const std::vector<double>& c) {
  // NaN compares unequal to itself, so without the extra test two missing values in a row would
  // count as a change.
  std::size_t n = 0;
  for (std::size_t r = 1; r < c.size(); ++r)
    if (c[r] != c[r - 1] && !(std::isnan(c[r]) && std::isnan(c[r - 1]))) ++n;
  return n;
}

std::set<double> Distinct(const std::vector<double>& c) {
  std::set<double> s;
  for (double v : c)
    if (!std::isnan(v)) s.insert(v);
  return s;
}

TSeriesContent LineSeries(const QColor& colour, qreal width, Qt::PenStyle style, int x = 0, int y = 1) {
  TSeriesContent s;
  s.Pen = QPen(colour, width, style);
  // A cosmetic pen keeps its width in pixels whatever the scale of the chart.
  s.Pen.setCosmetic(true);
  s.X = x;
  s.Y = y;
  return s;
}

// The value axis of a line or family: decades or nice ticks around the values.
TAxisContent ValueAxis(std::string_view column, const std::vector<double>& values, bool log) {
  // lo and hi start reversed, so hi >= lo holds only once a value was found; without one the
  // linear axis runs from 0 to 1. For a log axis only positive values count, as the curves leave
  // out the others too.
  double lo = INFINITY, hi = -INFINITY;
  for (double v : values)
    if (std::isfinite(v) && (!log || v > 0)) lo = std::min(lo, v), hi = std::max(hi, v);
  if (log) return FitLogAxis(AxisTitle(column), Qt::AlignLeft, lo, hi);
  if (!(hi >= lo)) lo = 0, hi = 1;
  return FitAxis(AxisTitle(column), Qt::AlignLeft, lo, hi, 7);
}

TChartContent LineContent(const TLineData& d, bool log) {
  TChartContent c;
  c.Title = QObject::tr("%1 over %2").arg(Text(d.Column), Text(d.Input));
  TSeriesContent s = LineSeries(DataColour, 2, Qt::SolidLine);
  s.Name = Text(d.Column);
  // LineOver has sorted the points by X. With a log axis a value of zero or less is dropped and
  // the line joins its neighbours, while the bottom axis still spans every X.
  for (std::size_t i = 0; i < d.X.size(); ++i)
    if (!log || d.Y[i] > 0) s.Points.append({d.X[i], d.Y[i]});
  c.Series.push_back(std::move(s));
  const double xlo = d.X.empty() ? 0 : d.X.front(), xhi = d.X.empty() ? 1 : d.X.back();
  c.Axes = {FitAxis(AxisTitle(d.Input), Qt::AlignBottom, xlo, xhi, 7), ValueAxis(d.Column, d.Y, log)};
  return c;
}

TChartContent FamilyContent(const TSweepTable& t, const TGridInputs& g, std::string_view column, bool log) {
  const std::string_view slow = Inputs[g.Slow].Name, fast = Inputs[g.Fast].Name;
  TChartContent c;
  c.Title = QObject::tr("%1 over %2, a curve for each %3").arg(Text(column), Text(fast), Text(slow));
  const std::vector<double>& s = t.Columns[g.Slow];
  const std::vector<double>& f = t.Columns[g.Fast];
  const std::vector<double>& y = t.Column(column);
  const std::set<double> values = Distinct(s);
  std::vector<double> shown;
  double xlo = INFINITY, xhi = -INFINITY;
  std::size_t k = 0;
  // The set is ascending, so the colours run from the smallest value of the slow input to the
  // largest.
  for (double v : values) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < t.Rows(); ++r)
      if (t.Complete[r] && s[r] == v && (!log || y[r] > 0)) rows.push_back(r);
    // A curve joins its points in the order given, and the file may run through the fast input
    // downwards or in no order.
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
    const QColor colour = FamilyColour(k++, values.size());
    TSeriesContent line = LineSeries(colour, 1.6, Qt::SolidLine);
    line.Name = QStringLiteral("%1 = %2").arg(Text(slow), Value(v, slow));
    for (std::size_t r : rows) {
      line.Points.append({f[r], y[r]});
      shown.push_back(y[r]);
      xlo = std::min(xlo, f[r]);
      xhi = std::max(xhi, f[r]);
    }
    c.Legend.push_back({{}, line.Name, colour, Qt::SolidLine, 1.6});
    c.Series.push_back(std::move(line));
  }
  c.Axes = {FitAxis(AxisTitle(fast), Qt::AlignBottom, xlo, xhi, 7), ValueAxis(column, shown, log)};
  return c;
}

TChartContent HistogramContent(const TSweepTable& t, const TNominal& nominal, std::string_view column) {
  const THistogram h = HistogramOf(t, column);
  std::vector<double> values;
  const std::vector<double>& y = t.Column(column);
  for (std::size_t r = 0; r < t.Rows(); ++r)
    if (t.Complete[r]) values.push_back(y[r]);
  const TSampleStats stats = StatsOf(values);
  TChartContent c;
  c.Title = QObject::tr("%1 of %2 complete samples").arg(Text(column)).arg(h.Total());
  // A constant column: one bar a hundredth of its value wide, so it shows.
  const double width = h.Width > 0 ? h.Width : std::max(std::abs(h.Lo) * 0.01, 1e-12);
  const double lo = h.Width > 0 ? h.Lo : h.Lo - width / 2;
  TSeriesContent bars = LineSeries(DataColour, 1, Qt::SolidLine);
  bars.Name = QObject::tr("samples");
  QColor fill = DataColour;
  fill.setAlpha(110);
  bars.Fill = fill;
  // Starts at 1 so that the count axis has a height even without samples.
  std::size_t most = 1;
  // The bars are one outline that starts and ends at zero: counts 2 and 3 with width w give (lo,
  // 0), (lo, 2), (lo + w, 2), (lo + w, 3), (lo + 2w, 3), (lo + 2w, 0).
  bars.Points.append({lo, 0});
  for (std::size_t b = 0; b < h.Counts.size(); ++b) {
    const double left = lo + width * static_cast<double>(b), right = left + width;
    const auto n = static_cast<double>(h.Counts[b]);
    bars.Points.append({left, n});
    bars.Points.append({right, n});
    most = std::max(most, h.Counts[b]);
  }
  bars.Points.append({lo + width * static_cast<double>(h.Counts.size()), 0});
  double xlo = lo, xhi = lo + width * static_cast<double>(h.Counts.size());
  c.Series.push_back(bars);
  c.Legend.push_back({{}, QObject::tr("samples per bin"), DataColour, Qt::SolidLine, 6});
  // Leaves 8 % above the highest bar: 50 samples give a top of 54, which is also the height of the
  // vertical lines.
  const double top = static_cast<double>(most) * 1.08;
  // Adds a line with its legend entry and widens xlo and xhi to hold it. The nominal value may lie
  // outside the samples, so the axes are built only after the last call.
  const auto vertical = [&](double x, const QColor& colour, qreal w, Qt::PenStyle style, const QString& legend) {
    TSeriesContent s = LineSeries(colour, w, style);
    s.Name = legend;
    s.Points = {{x, 0}, {x, top}};
    c.Series.push_back(std::move(s));
    c.Legend.push_back({{}, legend, colour, style, w});
    xlo = std::min(xlo, x);
    xhi = std::max(xhi, x);
  };
  if (stats.Count > 0) {
    vertical(stats.Mean, StatsColour, 1.2, Qt::SolidLine, QObject::tr("mean"));
    vertical(stats.P50, StatsColour, 1.2, Qt::DashDotLine, QObject::tr("P50"));
    vertical(stats.P5, StatsColour, 1.2, Qt::DotLine, QObject::tr("P5, P95"));
    // Copies the series added last, so this must follow the P5 line directly. The copy gets
    // neither a name nor a legend entry, because the entry of P5 stands for both.
    TSeriesContent p95 = c.Series.back();
    p95.Points = {{stats.P95, 0}, {stats.P95, top}};
    p95.Name.clear();
    c.Series.push_back(std::move(p95));
    xhi = std::max(xhi, stats.P95);
    c.Notes << QObject::tr("mean %1, sd %2; P5 %3, P50 %4, P95 %5")
                   .arg(Value(stats.Mean, column), Value(stats.Sd, column), Value(stats.P5, column),
                        Value(stats.P50, column), Value(stats.P95, column));
  }
  if (const std::optional<double> v = NominalValue(nominal, column))
    vertical(*v, NominalColour, 2.2, Qt::DashLine, QObject::tr("nominal (inputs' medians): %1").arg(Value(*v, column)));
  else
    c.Notes << QObject::tr("the inputs' medians do not complete: %1").arg(QString::fromStdString(nominal.Row.Message));
  c.Axes = {FitAxis(AxisTitle(column), Qt::AlignBottom, xlo, xhi, 7),
            FitAxis(QObject::tr("samples per bin"), Qt::AlignLeft, 0, top, 6, true)};
  return c;
}

}  // namespace

QString AxisTitle(std::string_view column) {
  const std::string_view unit = ColumnUnit(column);
  return unit.empty() ? Text(column) : Text(column) + QStringLiteral(" (") + Text(unit) + QLatin1Char(')');
}

std::optional<TGridInputs> GridOf(const TSweepTable& t) {
  const std::vector<std::size_t> varied = t.Varied();
  if (varied.size() != 2) return std::nullopt;
  TGridInputs g{varied[0], varied[1]};
  // The input that changes less often is the slow one. In a nested sweep of 3 by 4 values the
  // outer input changes 2 times over the 12 rows and the inner one 11 times. On a tie the first
  // stays the slow one.
  if (Changes(t.Columns[g.Slow]) > Changes(t.Columns[g.Fast])) std::swap(g.Slow, g.Fast);
  // Every pair of values once: a grid, not random draws.
  const std::size_t slow = Distinct(t.Columns[g.Slow]).size(), fast = Distinct(t.Columns[g.Fast]).size();
  if (slow > MaxFamilyCurves || slow * fast != t.Rows()) return std::nullopt;
  // The right number of rows is not enough: (1, 1), (1, 1), (1, 2), (2, 1) has 2 * 2 = 4 rows, but
  // one pair twice and (2, 2) nowhere. The set then holds 3 pairs and the table is refused.
  std::set<std::pair<double, double>> pairs;
  for (std::size_t r = 0; r < t.Rows(); ++r) pairs.insert({t.Columns[g.Slow][r], t.Columns[g.Fast][r]});
  if (pairs.size() != t.Rows()) return std::nullopt;
  return g;
}

std::vector<TSweepChartKind> SweepChartKinds(const TSweepTable& t) {
  const bool line = t.Varied().size() == 1;
  const bool family = GridOf(t).has_value();
  std::vector<TSweepChartKind> kinds;
  if (line && OpensAsLine(t)) kinds.push_back(TSweepChartKind::Line);
  if (family) kinds.push_back(TSweepChartKind::Family);
  kinds.push_back(TSweepChartKind::Histogram);
  // A single varied input in no strict order still gets its line, but after the histogram.
  if (line && !OpensAsLine(t)) kinds.push_back(TSweepChartKind::Line);
  return kinds;
}

bool SpansDecades(const std::vector<double>& values) {
  double lo = INFINITY, hi = -INFINITY;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    if (!(v > 0)) return false;
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  // Values from 1 to 100 do not qualify, from 1 to 101 they do. Without a finite value hi stays
  // below lo and the answer is false.
  return hi >= lo && hi > 100 * lo;
}

TSampleStats StatsOf(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }), values.end());
  TSampleStats s;
  s.Count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  // The mean and the spread about it in the extended format, scaled by the
  // largest magnitude so that values near the double's limit do not overflow.
  using L = long double;
  // After the sort the largest magnitude is at one of the two ends. It is 0 only when all values
  // are 0, and then 1 is the divisor.
  const L scale = std::max<L>(std::fabs(L(values.front())), std::fabs(L(values.back())));
  L sum = 0;
  for (double v : values) sum += v / (scale > 0 ? scale : 1);
  const L mean = sum / values.size();
  L squares = 0;
  for (double v : values) {
    const L d = v / (scale > 0 ? scale : 1) - mean;
    squares += d * d;
  }
  s.Mean = static_cast<double>(mean * (scale > 0 ? scale : 1));
  // The sample's sd, with n - 1 as divisor; a single value gives 0.
  s.Sd = values.size() > 1 ? static_cast<double>(std::sqrt(squares / (values.size() - 1)) * (scale > 0 ? scale : 1)) : 0;
  const auto percentile = [&](double q) {
    // For 10, 20, 30, 40, 50 and q = 0.05, at is 0.05 * 4 = 0.2 and the result 10 * 0.8 + 20 * 0.2
    // = 12.
    const double at = q * static_cast<double>(values.size() - 1);
    const std::size_t i = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(i);
    // Weighted, not by the difference: the ends of a column may be ±1e308.
    return i + 1 < values.size() ? values[i] * (1 - f) + values[i + 1] * f : values[i];
  };
  s.P5 = percentile(0.05);
  s.P50 = percentile(0.5);
  s.P95 = percentile(0.95);
  return s;
}

bool SweepChartLog(const TSweepTable& t, const TSweepChartChoice& choice) {
  // Comes before the explicit setting: a histogram stays linear even when Log asks for decades.
  if (choice.Kind == TSweepChartKind::Histogram) return false;
  if (choice.Log) return *choice.Log;
  std::vector<double> values;
  const std::vector<double>& y = t.Column(choice.Column);
  for (std::size_t r = 0; r < t.Rows(); ++r)
    if (t.Complete[r]) values.push_back(y[r]);
  return SpansDecades(values);
}

TChartContent SweepChartContent(const TSweepTable& t, const TNominal& nominal, const TSweepChartChoice& choice) {
  const bool log = SweepChartLog(t, choice);
  if (choice.Kind == TSweepChartKind::Line)
    if (const std::optional<TLineData> d = LineOver(t, choice.Column)) return LineContent(*d, log);
  if (choice.Kind == TSweepChartKind::Family)
    if (const std::optional<TGridInputs> g = GridOf(t)) return FamilyContent(t, *g, choice.Column, log);
  return HistogramContent(t, nominal, choice.Column);
}

}  // namespace rollcoater

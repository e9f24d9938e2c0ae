#include "viewer/charts.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

#include "viewer/curve_points.h"
#include "viewer/figure_text.h"

namespace rollcoater {
namespace {

const char* const EntryProperty = "rollcoaterEntry";
const char* const AxesProperty = "rollcoaterAxes";

QAbstractSeries* NewSeries(const TSeriesContent& c) {
  if (c.Kind == TSeriesContent::Mark) {
    auto* s = new QScatterSeries;
    s->setMarkerSize(MarkSize);
    return s;
  }
  return new QLineSeries;
}

// The chart holds series of the same kinds on the same axes, and axes on the same sides.
bool SameShape(QChart* chart, const TChartContent& c) {
  const auto series = chart->series();
  const auto axes = chart->axes();
  if (series.size() != static_cast<qsizetype>(c.Series.size()) || axes.size() != static_cast<qsizetype>(c.Axes.size()))
    return false;
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const TSeriesContent& s = c.Series[i];
    const bool mark = series[static_cast<qsizetype>(i)]->type() == QAbstractSeries::SeriesTypeScatter;
    if (mark != (s.Kind == TSeriesContent::Mark) ||
        series[static_cast<qsizetype>(i)]->property(AxesProperty).toInt() != s.X * 16 + s.Y)
      return false;
  }
  for (std::size_t i = 0; i < c.Axes.size(); ++i)
    if (axes[static_cast<qsizetype>(i)]->alignment() != c.Axes[i].Side ||
        (axes[static_cast<qsizetype>(i)]->type() == QAbstractAxis::AxisTypeLogValue) != c.Axes[i].Log)
      return false;
  return true;
}

}  // namespace

// As many decimals as the step needs; beyond the plain range, exponents with
// as many digits as tell the ticks apart (a deep zoom at 1.23e5 or at 1e-5).
QString LabelFormat(const TNiceAxis& a) {
  if (PlainTicks(a)) return QStringLiteral("%.%1f").arg(StepDecimals(a.Step, 3));
  const double big = std::max(std::fabs(a.Lo), std::fabs(a.Hi));
  const double digits = big > 0 && a.Step > 0 ? std::ceil(std::log10(big / a.Step) - 1e-9) + 1 : 3;
  return QStringLiteral("%.%1g").arg(std::clamp(static_cast<int>(digits), 3, 15));
}

// Sets an axis to a range and tick step. A coarser step goes first: a new
// range with the old fine step (P of n = 2 after n = 0.2, or Home after a
// deep zoom) would have the axis lay out a tick for each of millions of
// steps. The step is set again last, as the change of range sets its own.

void SetRangeAndStep(QValueAxis* to, const TNiceAxis& a) {
  if (a.Step > to->tickInterval()) to->setTickInterval(a.Step);
  if (to->min() != a.Lo || to->max() != a.Hi) to->setRange(a.Lo, a.Hi);
  if (to->tickInterval() != a.Step) to->setTickInterval(a.Step);
}

namespace {

// A chart with the series and axes of `c`, nothing in them yet.
QChart* NewChart(const TChartContent& c) {
  auto* chart = new QChart;
  chart->legend()->hide();  // the page has one legend for all charts
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  std::vector<QAbstractAxis*> axes;
  for (const TAxisContent& a : c.Axes) {
    if (a.Log) {
      auto* axis = new QLogValueAxis;
      axis->setBase(10);
      axis->setLabelFormat(QStringLiteral("%g"));
      chart->addAxis(axis, a.Side);
      axes.push_back(axis);
      continue;
    }
    auto* axis = new QValueAxis;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    chart->addAxis(axis, a.Side);
    FollowNiceTicks(axis, a.MaxTicks);
    axes.push_back(axis);
  }
  for (const TSeriesContent& s : c.Series) {
    QAbstractSeries* series = NewSeries(s);
    series->setProperty(AxesProperty, s.X * 16 + s.Y);
    chart->addSeries(series);
    series->attachAxis(axes[static_cast<std::size_t>(s.X)]);
    series->attachAxis(axes[static_cast<std::size_t>(s.Y)]);
  }
  TChartLabels::Of(chart);  // after the axes: it follows their ranges
  return chart;
}

}  // namespace

QString EntryKeyOf(const QAbstractSeries* s) { return s->property(EntryProperty).toString(); }

void FollowNiceTicks(QValueAxis* axis, int maxTicks) {
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis, maxTicks](qreal lo, qreal hi) {
    const TNiceAxis a = NiceAxis(lo, hi, maxTicks);
    if (axis->tickInterval() != a.Step) axis->setTickInterval(a.Step);
    const QString format = LabelFormat(a);
    if (axis->labelFormat() != format) axis->setLabelFormat(format);
  });
}

void TZoomChartView::Show(const TChartContent& c) {
  TChartContent before = std::exchange(content_, c);
  QChart* chart = this->chart();
  if (!chart || !SameShape(chart, c)) {
    QChart* old = chart;
    chart = NewChart(c);
    setChart(chart);
    delete old;
    before = {};
  }
  // Only what differs is set: every change of a series lays it out and
  // strokes its outline anew, every change of an axis lays out its labels.
  // The labels of the marks are placed once, at the end.
  TChartLabels::Of(chart)->Hold();
  if (chart->title() != c.Title) chart->setTitle(c.Title);
  const auto series = chart->series();
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const TSeriesContent& s = c.Series[i];
    auto* to = static_cast<QXYSeries*>(series[static_cast<qsizetype>(i)]);
    if (to->name() != s.Name) to->setName(s.Name);
    to->setProperty(EntryProperty, s.Entry);
    if (auto* mark = qobject_cast<QScatterSeries*>(to)) {
      if (mark->color() != s.Colour) mark->setColor(s.Colour);
      if (mark->borderColor() != s.Border) mark->setBorderColor(s.Border);
    } else if (to->pen() != s.Pen) {
      to->setPen(s.Pen);
    }
    if (to->isVisible() != s.Visible) to->setVisible(s.Visible);
  }
  ShowPoints(&before);
  const auto axes = chart->axes();
  for (std::size_t i = 0; i < c.Axes.size(); ++i) {
    const TAxisContent& a = c.Axes[i];
    QAbstractAxis* axis = axes[static_cast<qsizetype>(i)];
    if (axis->titleText() != a.Title) axis->setTitleText(a.Title);
    if (chart->isZoomed()) continue;  // a zoomed chart keeps its ranges; Home shows the content's
    auto* to = qobject_cast<QValueAxis*>(axis);
    if (!to) {
      axis->setRange(a.Range.Lo, a.Range.Hi);
      continue;
    }
    SetRangeAndStep(to, a.Range);
    const QString format = LabelFormat(a.Range);
    if (to->labelFormat() != format) to->setLabelFormat(format);
  }
  TChartLabels::Of(chart)->SetMarks(c.Marks);
}

// The whole chart shows a curve's points that matter at a tenth of a pixel,
// of at most the extremes of each pixel column (a noisy column of 140,000
// rows); a zoomed one all of them, so that a curve meets its marks at any zoom.
void TZoomChartView::ShowPoints(const TChartContent* before) {
  const bool zoomed = chart()->isZoomed();
  const auto series = chart()->series();
  std::vector<double> x, y;
  for (std::size_t i = 0; i < content_.Series.size() && i < static_cast<std::size_t>(series.size()); ++i) {
    const TSeriesContent& s = content_.Series[i];
    if (before && i < before->Series.size() && before->Series[i].Points == s.Points) continue;  // on show already
    auto* to = static_cast<QXYSeries*>(series[static_cast<qsizetype>(i)]);
    QList<QPointF> drawn;
    if (zoomed || s.Kind == TSeriesContent::Mark) {
      drawn = s.Points;
    } else {
      x.clear();
      y.clear();
      for (const QPointF& p : s.Points) x.push_back(p.x()), y.push_back(p.y());
      const std::vector<std::size_t> columns = ColumnExtremes(x, y, std::max(1, width()));
      std::vector<double> cx, cy;
      for (std::size_t k : columns) cx.push_back(x[k]), cy.push_back(y[k]);
      for (std::size_t k : PointsToDraw(cx, cy)) drawn.append(s.Points[static_cast<qsizetype>(columns[k])]);
    }
    if (to->points() != drawn) to->replace(drawn);
  }
}

}  // namespace rollcoater

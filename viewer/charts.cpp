#include "viewer/charts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "model/gap_summary.h"
#include "viewer/curve_points.h"
#include "viewer/figure_text.h"
#include "viewer/label_placer.h"

namespace rollcoater {
namespace {

constexpr qreal MarkSize = 9;
const char* const EntryProperty = "rollcoaterEntry";
const char* const AxesProperty = "rollcoaterAxes";

}  // namespace

QString LegendName(const TOpenFile& f) {
  switch (f.State) {
    case TFileState::Missing: return f.Name() + QObject::tr(" (disappeared)");
    case TFileState::Waiting: return f.Name() + QObject::tr(" (waiting)");
    case TFileState::Failed: return f.Name() + QObject::tr(" (last good result)");
    case TFileState::Complete: break;
  }
  return f.Name();
}

namespace {

TSeriesContent Curve(const TOpenFile& f, Qt::PenStyle style, const TChartStyle& look, int x, int y,
                     qreal width = CurveWidth) {
  TSeriesContent s;
  s.Entry = EntryKey(f);
  s.Pen = CurvePen(f, style, width);
  s.Visible = !look.Hidden.contains(s.Entry);
  s.X = x;
  s.Y = y;
  return s;
}

// A table's column against x.
QList<QPointF> CurvePoints(const std::vector<double>& x, const std::vector<double>& y) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(std::min(x.size(), y.size())));
  for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) points.append({x[k], y[k]});
  return points;
}

// A marked point; its label is placed with the chart's others.
TSeriesContent Mark(const TOpenFile& f, QPointF at, bool shown, int x, int y) {
  TSeriesContent s;
  s.Entry = EntryKey(f);
  s.Kind = TSeriesContent::Mark;
  s.Colour = CurveColour(f);
  s.Border = CurveColour(f).darker(160);
  s.Points = {at};
  s.Visible = shown;
  s.X = x;
  s.Y = y;
  return s;
}

constexpr int XTicks = 7, YTicks = 6;

struct TRange {
  double lo = INFINITY, hi = -INFINITY;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The values with a little room on both sides, in nice ticks.
TAxisContent Fit(const QString& title, Qt::Alignment side, double lo, double hi, int maxTicks,
                 bool fromZero = false) {
  if (std::isfinite(lo) && std::isfinite(hi) && hi > lo && !fromZero) {
    const double room = (hi - lo) * 0.03;
    lo -= room;
    hi += room;
  }
  return {title, side, NiceAxis(lo, hi, maxTicks), maxTicks};
}

// As many decimals as the step needs; beyond the plain range, exponents with
// as many digits as tell the ticks apart (a deep zoom at 1.23e5 or at 1e-5).
QString LabelFormat(const TNiceAxis& a) {
  const double big = std::max(std::fabs(a.Lo), std::fabs(a.Hi));
  if (big < 1e5 && a.Step >= 1e-3) {
    const int d = std::clamp(static_cast<int>(std::ceil(-std::log10(a.Step) - 1e-9)), 0, 3);
    return QStringLiteral("%.%1f").arg(d);
  }
  const double digits = big > 0 && a.Step > 0 ? std::ceil(std::log10(big / a.Step) - 1e-9) + 1 : 3;
  return QStringLiteral("%.%1g").arg(std::clamp(static_cast<int>(digits), 3, 15));
}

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
    if (axes[static_cast<qsizetype>(i)]->alignment() != c.Axes[i].Side) return false;
  return true;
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

// A chart with the series and axes of `c`, nothing in them yet.
QChart* NewChart(const TChartContent& c) {
  auto* chart = new QChart;
  chart->legend()->hide();  // the page has one legend for all charts
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  std::vector<QValueAxis*> axes;
  for (const TAxisContent& a : c.Axes) {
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

QColor CurveColour(const TOpenFile& f) { return f.Greyed() ? QColor(Qt::gray) : f.Colour; }

QPen CurvePen(const TOpenFile& f, Qt::PenStyle style, qreal width) {
  QColor colour = CurveColour(f);
  // A case is a wide, light band, so that a file with the same inputs shows through it.
  if (f.Live && !f.Greyed()) {
    width *= 2;
    colour.setAlphaF(0.6f);
  }
  QPen pen(colour, width, style);
  pen.setCosmetic(true);
  return pen;
}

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
    auto* to = static_cast<QValueAxis*>(axes[static_cast<qsizetype>(i)]);
    if (to->titleText() != a.Title) to->setTitleText(a.Title);
    if (chart->isZoomed()) continue;  // a zoomed chart keeps its ranges; Home shows the content's
    SetRangeAndStep(to, a.Range);
    const QString format = LabelFormat(a.Range);
    if (to->labelFormat() != format) to->setLabelFormat(format);
  }
  TChartLabels::Of(chart)->SetMarks(c.Marks);
}

// The whole chart shows a curve's points that matter at a tenth of a pixel;
// a zoomed one all of them, so that a curve meets its marks at any zoom.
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
      for (std::size_t k : PointsToDraw(x, y)) drawn.append(s.Points[static_cast<qsizetype>(k)]);
    }
    if (to->points() != drawn) to->replace(drawn);
  }
}

TChartContent PressureContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& look) {
  TChartContent c;
  c.Title = QObject::tr("Pressure P and its gradient dP/dx");
  enum { X, P, D };
  TRange x, p, d;
  std::vector<TChartLabels::TMark> minima;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    double largest = 0;
    for (std::size_t k = 0; k < r.Rows(); ++k) {
      largest = std::max(largest, std::fabs(r.P[k]));
      if (hidden) continue;
      x.Add(r.X[k]);
      p.Add(r.P[k]);
      d.Add(r.DP[k]);
    }
    TSeriesContent ps = Curve(f, Qt::SolidLine, look, X, P);
    ps.Name = LegendName(f);
    ps.Points = CurvePoints(r.X, r.P);
    TSeriesContent ds = Curve(f, Qt::DashLine, look, X, D, 1.5);
    ds.Points = CurvePoints(r.X, r.DP);
    c.Series.push_back(std::move(ps));
    c.Series.push_back(std::move(ds));
    const TPressureSummary s = SummarizePressure(r.X, r.P);
    const auto pa = [](double v) { return QString::fromStdString(EngineeringText(v, "Pa")); };
    for (auto [px, pv, name, list] : {std::tuple{s.xPmax, s.Pmax, "Pmax", &c.Marks},
                                      std::tuple{s.xPmin, s.Pmin, "Pmin", &minima}}) {
      // An extreme of the size of round-off is no feature of the flow.
      const bool shown = !hidden && look.Annotations && WorthMarking(pv, largest);
      c.Series.push_back(Mark(f, QPointF(px, pv), shown, X, P));
      if (shown)
        list->push_back({QStringLiteral("%1 %2").arg(QLatin1String(name), pa(pv)), CurveColour(f).darker(140),
                         QPointF(px, pv), static_cast<int>(c.Series.size() - 1)});
    }
  }
  if (pickedX && p.hi >= p.lo) {
    TSeriesContent line;
    line.Pen = QPen(Qt::darkGray, 1, Qt::DotLine);
    line.Points = {{*pickedX, p.lo}, {*pickedX, p.hi}};
    line.X = X;
    line.Y = P;
    c.Series.push_back(std::move(line));
  }
  if (!(p.hi >= p.lo)) p = {0, 1};
  if (!(d.hi >= d.lo)) d = {0, 1};
  const double pr = (p.hi - p.lo) * 0.03, dr = (d.hi - d.lo) * 0.03;
  const TAlignedAxes z = ZeroAlignedAxes(p.lo - pr, p.hi + pr, d.lo - dr, d.hi + dr, 8);
  c.Axes = {Fit(QObject::tr("x (cm)"), Qt::AlignBottom, x.lo, x.hi, XTicks),
            {QObject::tr("P (Pa)"), Qt::AlignLeft, z.A, 8},
            {QObject::tr("dP/dx (Pa/cm)"), Qt::AlignRight, z.B, 8}};
  c.Marks.insert(c.Marks.end(), minima.begin(), minima.end());  // maxima first: they matter most
  return c;
}

TChartContent GapContent(const std::vector<TOpenFile>& files, const TChartStyle& look) {
  TChartContent c;
  c.Title = QObject::tr("Gap H between the rolls");
  enum { X, H };
  TRange x, h;
  std::vector<TChartLabels::TMark> ends;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    for (std::size_t k = 0; k < r.Rows() && !hidden; ++k) {
      x.Add(r.X[k]);
      h.Add(r.H[k]);
    }
    TSeriesContent hs = Curve(f, Qt::SolidLine, look, X, H);
    hs.Name = LegendName(f);
    hs.Points = CurvePoints(r.X, r.H);
    c.Series.push_back(std::move(hs));
    if (r.Rows() == 0) continue;
    const bool shown = !hidden && look.Annotations;
    const auto cm = [](double v) { return QString::fromStdString(EngineeringText(v, "cm")); };
    for (auto [at, label, list] :
         {std::tuple{QPointF(0, r.Inputs.H0), QStringLiteral("H0 %1").arg(cm(r.Inputs.H0)), &c.Marks},
          std::tuple{QPointF(r.X.back(), r.H.back()), QStringLiteral("H1 %1").arg(cm(r.H.back())), &ends}}) {
      c.Series.push_back(Mark(f, at, shown, X, H));
      if (shown) list->push_back({label, CurveColour(f).darker(140), at, static_cast<int>(c.Series.size() - 1)});
    }
  }
  c.Axes = {Fit(QObject::tr("x (cm)"), Qt::AlignBottom, x.lo, x.hi, XTicks),
            Fit(QObject::tr("H (cm)"), Qt::AlignLeft, 0, h.hi * 1.08, YTicks, true)};
  c.Marks.insert(c.Marks.end(), ends.begin(), ends.end());
  return c;
}

TChartContent VelocityContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& look) {
  TChartContent c;
  c.Title = pickedX ? QObject::tr("Velocity u(y) at the inlet and at x = %1")
                          .arg(QString::fromStdString(EngineeringText(*pickedX, "cm")))
                    : QObject::tr("Velocity u(y) at the inlet");
  enum { U, Y };
  TRange u, y;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    TSeriesContent inlet = Curve(f, Qt::SolidLine, look, U, Y);
    inlet.Name = LegendName(f);
    for (std::size_t j = 0; j < r.InletY.size(); ++j) {
      inlet.Points.append({r.InletU[j], r.InletY[j]});
      if (hidden) continue;
      u.Add(r.InletU[j]);
      y.Add(r.InletY[j]);
    }
    c.Series.push_back(std::move(inlet));
    if (pickedX && r.Rows() > 0) {
      const auto nearest = std::min_element(r.X.begin(), r.X.end(), [&](double a, double b) {
        return std::fabs(a - *pickedX) < std::fabs(b - *pickedX);
      });
      const std::size_t k = static_cast<std::size_t>(nearest - r.X.begin());
      TSeriesContent at = Curve(f, Qt::DashLine, look, U, Y);
      // Column m of the table is the height y = H * 2m / 20.
      for (int m = 0; m < TableVelocityColumns; ++m) {
        const double yy = r.H[k] * m / 10.0;
        at.Points.append({r.Velocity(k, m), yy});
        if (hidden) continue;
        u.Add(r.Velocity(k, m));
        y.Add(yy);
      }
      c.Series.push_back(std::move(at));
    }
  }
  u.Add(0);
  c.Axes = {Fit(QObject::tr("u (cm/s)"), Qt::AlignBottom, u.lo, u.hi, XTicks),
            Fit(QObject::tr("y above roll 1 (cm)"), Qt::AlignLeft, 0, y.hi * 1.03, YTicks, true)};
  return c;
}

TChartLabels::TChartLabels(QChart* chart) : QObject(chart), chart_(chart) {
  setObjectName(QStringLiteral("ChartLabels"));
  connect(chart, &QChart::plotAreaChanged, this, &TChartLabels::Place);
}

TChartLabels* TChartLabels::Of(QChart* chart) {
  if (auto* l = chart->findChild<TChartLabels*>(QStringLiteral("ChartLabels"), Qt::FindDirectChildrenOnly)) return l;
  auto* l = new TChartLabels(chart);
  for (QAbstractAxis* a : chart->axes())
    if (auto* v = qobject_cast<QValueAxis*>(a)) connect(v, &QValueAxis::rangeChanged, l, &TChartLabels::Place);
  return l;
}

void TChartLabels::SetMarks(std::vector<TMark> marks) {
  marks_ = std::move(marks);
  Release();
}

void TChartLabels::Release() {
  holding_ = false;
  Place();
}

void TChartLabels::Place() {
  if (holding_) return;
  const QRectF plot = chart_->plotArea();
  const auto series = chart_->series();
  // The axes' own label font, so that a label reads like the ticks beside it.
  QFont font = chart_->axes().isEmpty() ? chart_->font() : chart_->axes().first()->labelsFont();
  const QFontMetricsF fm(font);
  std::vector<TLabelRequest> asked;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const TMark& m = marks_[i];
    if (m.SeriesIndex < 0 || m.SeriesIndex >= series.size() || !series[m.SeriesIndex]->isVisible()) continue;
    const QPointF at = chart_->mapToPosition(m.At, series[m.SeriesIndex]);
    if (!plot.contains(at)) continue;  // zoomed away
    // A case and a file with the same inputs mark the same point: the first label says it for both.
    if (std::any_of(asked.begin(), asked.end(),
                    [&](const TLabelRequest& a) { return std::hypot(a.X - at.x(), a.Y - at.y()) < 2; }))
      continue;
    // Whole pixels, as the text item's own box has them.
    asked.push_back({at.x(), at.y(), std::ceil(fm.horizontalAdvance(m.Text)) + 2, std::ceil(fm.height())});
    which.push_back(i);
  }
  // The labels keep off the curves where they can.
  const TBox box{plot.left(), plot.top(), plot.width(), plot.height()};
  TCurveCells curves(box, 3);
  for (QAbstractSeries* s : series) {
    auto* line = qobject_cast<QLineSeries*>(s);
    if (!line || !line->isVisible()) continue;
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<std::size_t>(line->count()));
    for (const QPointF& p : line->points()) {
      const QPointF q = chart_->mapToPosition(p, line);
      points.push_back({q.x(), q.y()});
    }
    curves.Add(points);
  }
  const auto placed = PlaceLabels(asked, box, MarkSize, &curves);
  while (items_.size() < which.size()) {
    auto* item = new QGraphicsSimpleTextItem(chart_);
    item->setZValue(100);
    items_.push_back(item);
    auto* leader = new QGraphicsLineItem(chart_);
    leader->setZValue(99);
    leaders_.push_back(leader);
  }
  for (std::size_t k = 0; k < items_.size(); ++k) {
    QGraphicsSimpleTextItem* item = items_[k];
    QGraphicsLineItem* leader = leaders_[k];
    if (k >= which.size() || !placed[k]) {
      item->setVisible(false);
      leader->setVisible(false);
      continue;
    }
    const TMark& m = marks_[which[k]];
    const TBox& b = *placed[k];
    item->setFont(font);
    item->setText(m.Text);
    item->setBrush(m.Colour);
    item->setPos(b.Left + 1, b.Top);
    item->setVisible(true);
    // A label set farther out points at its mark.
    const TLeaderLine line = LeaderLine(asked[k].X, asked[k].Y, b, MarkSize);
    leader->setPen(QPen(m.Colour, 0.8));
    leader->setLine(QLineF(line.FromX, line.FromY, line.ToX, line.ToY));
    leader->setVisible(line.Shown);
  }
}

std::vector<QRectF> TChartLabels::Shown() const {
  std::vector<QRectF> r;
  for (const QGraphicsSimpleTextItem* item : items_)
    if (item->isVisible()) r.push_back(item->mapRectToParent(item->boundingRect()));
  return r;
}

TZoomChartView::TZoomChartView(QWidget* parent) : QChartView(parent) {
  setFocusPolicy(Qt::ClickFocus);
}

void TZoomChartView::wheelEvent(QWheelEvent* event) {
  QChart* c = chart();
  const QPointF at = c->mapFromScene(mapToScene(event->position().toPoint()));
  const QRectF plot = c->plotArea();
  if (!plot.contains(at) || event->angleDelta().y() == 0) {
    QChartView::wheelEvent(event);
    return;
  }
  // Each notch a fifth nearer or farther, the point under the pointer staying.
  const qreal f = std::pow(1.2, -event->angleDelta().y() / 120.0);
  Zoom([&] {
    c->zoomIn(QRectF(at.x() - (at.x() - plot.left()) * f, at.y() - (at.y() - plot.top()) * f, plot.width() * f,
                     plot.height() * f));
  });
  event->accept();
}

void TZoomChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier) {
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    bandFrom_ = event->position().toPoint();
    band_->setGeometry(QRect(bandFrom_, QSize()));
    band_->show();
    event->accept();
    return;
  }
  if (event->button() == Qt::MiddleButton) {
    panFrom_ = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TZoomChartView::mouseMoveEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) {
    band_->setGeometry(QRect(bandFrom_, event->position().toPoint()).normalized());
    return;
  }
  if (panFrom_) {
    const QPoint d = event->position().toPoint() - *panFrom_;
    chart()->scroll(-d.x(), d.y());
    panFrom_ = event->position().toPoint();
    return;
  }
  QChartView::mouseMoveEvent(event);
}

void TZoomChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) {
    band_->hide();
    const QRect r = band_->geometry();
    if (r.width() > 4 && r.height() > 4) {
      const QRectF inChart(chart()->mapFromScene(mapToScene(r.topLeft())),
                           chart()->mapFromScene(mapToScene(r.bottomRight())));
      Zoom([&] { chart()->zoomIn(inChart.intersected(chart()->plotArea())); });
    }
    return;
  }
  if (panFrom_ && event->button() == Qt::MiddleButton) {
    panFrom_.reset();
    viewport()->unsetCursor();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

// A change of zoom, then the curves' points for it, then the labels placed
// once around the curves as drawn.
void TZoomChartView::Zoom(const std::function<void()>& change) {
  TChartLabels* labels = TChartLabels::Of(chart());
  labels->Hold();
  change();
  ShowPoints(nullptr);
  labels->Release();
}

void TZoomChartView::ShowWhole() {
  QChart* c = chart();
  std::vector<QValueAxis*> axes;
  for (QAbstractAxis* a : c->axes())
    if (auto* v = qobject_cast<QValueAxis*>(a)) axes.push_back(v);
  Zoom([&] {
    // One tick across a zoomed axis before the zoom goes: back to the whole
    // range with the zoom's fine step would lay out a tick for every step.
    for (QValueAxis* v : axes) v->setTickInterval(std::numeric_limits<double>::max() / 4);
    c->zoomReset();
    // The ranges of what the chart shows now, which may have changed while zoomed.
    if (content_.Axes.size() == axes.size())
      for (std::size_t i = 0; i < axes.size(); ++i) {
        SetRangeAndStep(axes[i], content_.Axes[i].Range);
        axes[i]->setLabelFormat(LabelFormat(content_.Axes[i].Range));
      }
  });
}

void TZoomChartView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home) {
    ShowWhole();
    event->accept();
    return;
  }
  QChartView::keyPressEvent(event);
}

}  // namespace rollcoater

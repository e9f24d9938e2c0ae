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

#include "model/gap_summary.h"
#include "viewer/curve_points.h"
#include "viewer/figure_text.h"
#include "viewer/label_placer.h"

namespace rollcoater {
namespace {

constexpr qreal MarkSize = 9;
const char* const EntryProperty = "rollcoaterEntry";

QValueAxis* NewAxis(QChart* chart, const QString& title, Qt::Alignment side) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  chart->addAxis(axis, side);
  return axis;
}

QChart* NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();  // the page has one legend for all charts
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  return chart;
}

void Attach(QChart* chart, QAbstractSeries* s, QValueAxis* x, QValueAxis* y) {
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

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

QLineSeries* NewCurve(const TOpenFile& f, Qt::PenStyle style, const TChartStyle& look, qreal width = CurveWidth) {
  auto* s = new QLineSeries;
  s->setPen(CurvePen(f, style, width));
  s->setProperty(EntryProperty, EntryKey(f));
  s->setVisible(!look.Hidden.contains(EntryKey(f)));
  return s;
}

// The points of a table's column worth drawing against x.
QList<QPointF> Curve(const std::vector<double>& x, const std::vector<double>& y) {
  QList<QPointF> points;
  for (std::size_t k : PointsToDraw(x, y)) points.append({x[k], y[k]});
  return points;
}

// A marked point; its label is placed with the chart's others.
QScatterSeries* NewMark(const TOpenFile& f, QPointF at, bool shown) {
  auto* s = new QScatterSeries;
  s->setMarkerSize(MarkSize);
  s->setColor(CurveColour(f));
  s->setBorderColor(CurveColour(f).darker(160));
  s->append(at);
  s->setProperty(EntryProperty, EntryKey(f));
  s->setVisible(shown);
  return s;
}

void SetNice(QValueAxis* axis, const TNiceAxis& a) {
  axis->setRange(a.Lo, a.Hi);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(a.Step);
  // As many decimals as the step needs; beyond the plain range, exponents.
  const double big = std::max(std::fabs(a.Lo), std::fabs(a.Hi));
  if (big < 1e5 && a.Step >= 1e-3) {
    const int d = std::clamp(static_cast<int>(std::ceil(-std::log10(a.Step) - 1e-9)), 0, 3);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(d));
  } else {
    axis->setLabelFormat(QStringLiteral("%.3g"));
  }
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
void Fit(QValueAxis* axis, double lo, double hi, int maxTicks, bool fromZero = false) {
  if (std::isfinite(lo) && std::isfinite(hi) && hi > lo && !fromZero) {
    const double room = (hi - lo) * 0.03;
    lo -= room;
    hi += room;
  }
  SetNice(axis, NiceAxis(lo, hi, maxTicks));
  FollowNiceTicks(axis, maxTicks);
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
  });
}

QChart* NewPressureChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX, const TChartStyle& look) {
  QChart* chart = NewChart(QObject::tr("Pressure P and its gradient dP/dx"));
  QValueAxis* ax = NewAxis(chart, QObject::tr("x (cm)"), Qt::AlignBottom);
  QValueAxis* ap = NewAxis(chart, QObject::tr("P (Pa)"), Qt::AlignLeft);
  QValueAxis* ad = NewAxis(chart, QObject::tr("dP/dx (Pa/cm)"), Qt::AlignRight);
  TRange x, p, d;
  std::vector<TChartLabels::TMark> marks, minima;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    auto* ps = NewCurve(f, Qt::SolidLine, look);
    auto* ds = NewCurve(f, Qt::DashLine, look, 1.5);
    ps->setName(LegendName(f));
    double largest = 0;
    for (std::size_t k = 0; k < r.Rows(); ++k) {
      largest = std::max(largest, std::fabs(r.P[k]));
      if (hidden) continue;
      x.Add(r.X[k]);
      p.Add(r.P[k]);
      d.Add(r.DP[k]);
    }
    ps->replace(Curve(r.X, r.P));
    ds->replace(Curve(r.X, r.DP));
    Attach(chart, ps, ax, ap);
    Attach(chart, ds, ax, ad);
    const TPressureSummary s = SummarizePressure(r.X, r.P);
    const auto pa = [](double v) { return QString::fromStdString(EngineeringText(v, "Pa")); };
    for (auto [px, pv, name, list] : {std::tuple{s.xPmax, s.Pmax, "Pmax", &marks},
                                      std::tuple{s.xPmin, s.Pmin, "Pmin", &minima}}) {
      // An extreme of the size of round-off is no feature of the flow.
      const bool shown = !hidden && look.Annotations && WorthMarking(pv, largest);
      auto* m = NewMark(f, QPointF(px, pv), shown);
      Attach(chart, m, ax, ap);
      if (shown)
        list->push_back({QStringLiteral("%1 %2").arg(QLatin1String(name), pa(pv)), CurveColour(f).darker(140),
                         QPointF(px, pv), static_cast<int>(chart->series().size() - 1)});
    }
  }
  if (pickedX && p.hi >= p.lo) {
    auto* line = new QLineSeries;
    line->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    line->append(*pickedX, p.lo);
    line->append(*pickedX, p.hi);
    Attach(chart, line, ax, ap);
  }
  Fit(ax, x.lo, x.hi, XTicks);
  if (!(p.hi >= p.lo)) p = {0, 1};
  if (!(d.hi >= d.lo)) d = {0, 1};
  const double pr = (p.hi - p.lo) * 0.03, dr = (d.hi - d.lo) * 0.03;
  const TAlignedAxes z = ZeroAlignedAxes(p.lo - pr, p.hi + pr, d.lo - dr, d.hi + dr, 8);
  SetNice(ap, z.A);
  SetNice(ad, z.B);
  FollowNiceTicks(ap, 8);
  FollowNiceTicks(ad, 8);
  marks.insert(marks.end(), minima.begin(), minima.end());  // maxima first: they matter most
  TChartLabels::Of(chart)->SetMarks(std::move(marks));
  return chart;
}

QChart* NewGapChart(const std::vector<TOpenFile>& files, const TChartStyle& look) {
  QChart* chart = NewChart(QObject::tr("Gap H between the rolls"));
  QValueAxis* ax = NewAxis(chart, QObject::tr("x (cm)"), Qt::AlignBottom);
  QValueAxis* ah = NewAxis(chart, QObject::tr("H (cm)"), Qt::AlignLeft);
  TRange x, h;
  std::vector<TChartLabels::TMark> marks, ends;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    auto* hs = NewCurve(f, Qt::SolidLine, look);
    hs->setName(LegendName(f));
    for (std::size_t k = 0; k < r.Rows() && !hidden; ++k) {
      x.Add(r.X[k]);
      h.Add(r.H[k]);
    }
    hs->replace(Curve(r.X, r.H));
    Attach(chart, hs, ax, ah);
    if (r.Rows() == 0) continue;
    const bool shown = !hidden && look.Annotations;
    const auto cm = [](double v) { return QString::fromStdString(EngineeringText(v, "cm")); };
    for (auto [at, label, list] :
         {std::tuple{QPointF(0, r.Inputs.H0), QStringLiteral("H0 %1").arg(cm(r.Inputs.H0)), &marks},
          std::tuple{QPointF(r.X.back(), r.H.back()), QStringLiteral("H1 %1").arg(cm(r.H.back())), &ends}}) {
      auto* m = NewMark(f, at, shown);
      Attach(chart, m, ax, ah);
      if (shown) list->push_back({label, CurveColour(f).darker(140), at, static_cast<int>(chart->series().size() - 1)});
    }
  }
  Fit(ax, x.lo, x.hi, XTicks);
  Fit(ah, 0, h.hi * 1.08, YTicks, true);
  marks.insert(marks.end(), ends.begin(), ends.end());
  TChartLabels::Of(chart)->SetMarks(std::move(marks));
  return chart;
}

QChart* NewVelocityChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX, const TChartStyle& look) {
  QChart* chart = NewChart(pickedX ? QObject::tr("Velocity u(y) at the inlet and at x = %1")
                                             .arg(QString::fromStdString(EngineeringText(*pickedX, "cm")))
                                   : QObject::tr("Velocity u(y) at the inlet"));
  QValueAxis* au = NewAxis(chart, QObject::tr("u (cm/s)"), Qt::AlignBottom);
  QValueAxis* ay = NewAxis(chart, QObject::tr("y above roll 1 (cm)"), Qt::AlignLeft);
  TRange u, y;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    auto* inlet = NewCurve(f, Qt::SolidLine, look);
    inlet->setName(LegendName(f));
    for (std::size_t j = 0; j < r.InletY.size(); ++j) {
      inlet->append(r.InletU[j], r.InletY[j]);
      if (hidden) continue;
      u.Add(r.InletU[j]);
      y.Add(r.InletY[j]);
    }
    Attach(chart, inlet, au, ay);
    if (pickedX && r.Rows() > 0) {
      const auto nearest = std::min_element(r.X.begin(), r.X.end(), [&](double a, double b) {
        return std::fabs(a - *pickedX) < std::fabs(b - *pickedX);
      });
      const std::size_t k = static_cast<std::size_t>(nearest - r.X.begin());
      auto* at = NewCurve(f, Qt::DashLine, look);
      // Column m of the table is the height y = H * 2m / 20.
      for (int m = 0; m < TableVelocityColumns; ++m) {
        const double yy = r.H[k] * m / 10.0;
        at->append(r.Velocity(k, m), yy);
        if (hidden) continue;
        u.Add(r.Velocity(k, m));
        y.Add(yy);
      }
      Attach(chart, at, au, ay);
    }
  }
  u.Add(0);
  Fit(au, u.lo, u.hi, XTicks);
  Fit(ay, 0, y.hi * 1.03, YTicks, true);
  return chart;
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
  Place();
}

void TChartLabels::Place() {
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
    // Whole pixels, as the text item's own box has them.
    asked.push_back({at.x(), at.y(), std::ceil(fm.horizontalAdvance(m.Text)) + 2, std::ceil(fm.height())});
    which.push_back(i);
  }
  const auto placed = PlaceLabels(asked, {plot.left(), plot.top(), plot.width(), plot.height()}, MarkSize);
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
    const QPointF mark(asked[k].X, asked[k].Y);
    const QPointF near(std::clamp(mark.x(), b.Left, b.Right()), std::clamp(mark.y(), b.Top, b.Bottom()));
    const bool far = QLineF(mark, near).length() > MarkSize + 4;
    leader->setPen(QPen(m.Colour, 0.8));
    leader->setLine(QLineF(mark, near));
    leader->setVisible(far);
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
  c->zoomIn(QRectF(at.x() - (at.x() - plot.left()) * f, at.y() - (at.y() - plot.top()) * f, plot.width() * f,
                   plot.height() * f));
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
      chart()->zoomIn(inChart.intersected(chart()->plotArea()));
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

void TZoomChartView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home) {
    chart()->zoomReset();
    event->accept();
    return;
  }
  QChartView::keyPressEvent(event);
}

}  // namespace rollcoater

#include "viewer/charts.h"

#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "model/gap_summary.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

constexpr qreal CurveWidth = 2.0;

QValueAxis* NewAxis(QChart* chart, const QString& title, Qt::Alignment side) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%.3g"));
  chart->addAxis(axis, side);
  return axis;
}

QChart* NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  return chart;
}

void Attach(QChart* chart, QAbstractSeries* s, QValueAxis* x, QValueAxis* y) {
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

// Only a file's main curve appears in the legend, under the file's name.
void HideFromLegend(QChart* chart, QAbstractSeries* s) {
  for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
}

void GreyLegendIfGreyed(QChart* chart, QAbstractSeries* s, const TOpenFile& f) {
  if (!f.Greyed()) return;
  for (QLegendMarker* m : chart->legend()->markers(s)) m->setLabelBrush(QBrush(Qt::gray));
}

QString LegendName(const TOpenFile& f) {
  switch (f.State) {
    case TFileState::Missing: return f.Name() + QObject::tr(" (disappeared)");
    case TFileState::Waiting: return f.Name() + QObject::tr(" (waiting)");
    case TFileState::Failed: return f.Name() + QObject::tr(" (last good result)");
    case TFileState::Complete: break;
  }
  return f.Name();
}

QLineSeries* NewCurve(const TOpenFile& f, Qt::PenStyle style, qreal width = CurveWidth) {
  auto* s = new QLineSeries;
  QPen pen(CurveColour(f), width, style);
  pen.setCosmetic(true);
  s->setPen(pen);
  return s;
}

// A marked point with its label beside it.
QScatterSeries* NewMark(const TOpenFile& f, QPointF at, const QString& label) {
  auto* s = new QScatterSeries;
  s->setMarkerSize(9);
  s->setColor(CurveColour(f));
  s->setBorderColor(Qt::black);
  s->append(at);
  s->setPointLabelsFormat(label);
  s->setPointLabelsVisible(true);
  s->setPointLabelsClipping(false);
  s->setPointLabelsColor(CurveColour(f).darker(140));
  return s;
}

// Axis range of the values with a little room on both sides.
void Fit(QValueAxis* axis, double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {  // nothing to show
    lo = 0;
    hi = 1;
  } else if (!(hi > lo)) {
    lo -= 1;
    hi += 1;
  }
  const double room = (hi - lo) * 0.05;
  axis->setRange(lo - room, hi + room);
  axis->applyNiceNumbers();
}

struct TRange {
  double lo = INFINITY, hi = -INFINITY;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

}  // namespace

QColor CurveColour(const TOpenFile& f) { return f.Greyed() ? QColor(Qt::gray) : f.Colour; }

QChart* NewPressureChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX) {
  QChart* chart = NewChart(QObject::tr("Pressure P (solid) and dP/dx (dashed); click for u(y) at x"));
  QValueAxis* ax = NewAxis(chart, QObject::tr("x (cm)"), Qt::AlignBottom);
  QValueAxis* ap = NewAxis(chart, QObject::tr("P (Pa)"), Qt::AlignLeft);
  QValueAxis* ad = NewAxis(chart, QObject::tr("dP/dx (Pa/cm)"), Qt::AlignRight);
  TRange x, p, d;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    auto* ps = NewCurve(f, Qt::SolidLine);
    auto* ds = NewCurve(f, Qt::DashLine, 1.5);
    ps->setName(LegendName(f));
    for (std::size_t k = 0; k < r.Rows(); ++k) {
      ps->append(r.X[k], r.P[k]);
      ds->append(r.X[k], r.DP[k]);
      x.Add(r.X[k]);
      p.Add(r.P[k]);
      d.Add(r.DP[k]);
    }
    Attach(chart, ps, ax, ap);
    Attach(chart, ds, ax, ad);
    HideFromLegend(chart, ds);
    GreyLegendIfGreyed(chart, ps, f);
    const TPressureSummary s = SummarizePressure(r.X, r.P);
    for (auto [px, pv, name] : {std::tuple{s.xPmax, s.Pmax, "Pmax"}, std::tuple{s.xPmin, s.Pmin, "Pmin"}}) {
      auto* m = NewMark(f, QPointF(px, pv),
                        QStringLiteral("%1 %2 Pa").arg(QLatin1String(name),
                                                       QString::fromStdString(FormatExponent(pv, 3, 2, '.'))));
      Attach(chart, m, ax, ap);
      HideFromLegend(chart, m);
    }
  }
  if (pickedX && p.hi >= p.lo) {
    auto* line = new QLineSeries;
    line->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    line->append(*pickedX, p.lo);
    line->append(*pickedX, p.hi);
    Attach(chart, line, ax, ap);
    HideFromLegend(chart, line);
  }
  Fit(ax, x.lo, x.hi);
  Fit(ap, p.lo, p.hi);
  Fit(ad, d.lo, d.hi);
  return chart;
}

QChart* NewGapChart(const std::vector<TOpenFile>& files) {
  QChart* chart = NewChart(QObject::tr("Gap H between the rolls"));
  QValueAxis* ax = NewAxis(chart, QObject::tr("x (cm)"), Qt::AlignBottom);
  QValueAxis* ah = NewAxis(chart, QObject::tr("H (cm)"), Qt::AlignLeft);
  TRange x, h;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    auto* hs = NewCurve(f, Qt::SolidLine);
    hs->setName(LegendName(f));
    for (std::size_t k = 0; k < r.Rows(); ++k) {
      hs->append(r.X[k], r.H[k]);
      x.Add(r.X[k]);
      h.Add(r.H[k]);
    }
    Attach(chart, hs, ax, ah);
    GreyLegendIfGreyed(chart, hs, f);
    h.Add(0);
    const QString h0 = QString::fromStdString(FormatFixed(r.Inputs.H0, 7, 4, '.'));
    const QString h1 = QString::fromStdString(FormatFixed(r.H.back(), 18, 3, '.'));
    // The labels sit centred above their points; the film split is close to
    // x = 0, so H0 is moved to the left of its point and H1 to the right.
    const QString pad(12, QChar(0x2007));
    for (QScatterSeries* m :
         {NewMark(f, QPointF(0, r.Inputs.H0), QStringLiteral("H0 = %1 cm").arg(h0) + pad),
          NewMark(f, QPointF(r.X.back(), r.H.back()), pad + QStringLiteral("H1 = %1 cm").arg(h1))}) {
      Attach(chart, m, ax, ah);
      HideFromLegend(chart, m);
    }
  }
  Fit(ax, x.lo, x.hi);
  Fit(ah, 0, h.hi);
  ah->setMin(0);
  return chart;
}

QChart* NewVelocityChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX) {
  QString title = QObject::tr("Velocity profile at the inlet (solid)");
  if (pickedX)
    title += QObject::tr(" and at x = %1 cm (dashed)").arg(QString::fromStdString(FormatFixed(*pickedX, 18, 2, '.')));
  QChart* chart = NewChart(title);
  QValueAxis* au = NewAxis(chart, QObject::tr("u (cm/s)"), Qt::AlignBottom);
  QValueAxis* ay = NewAxis(chart, QObject::tr("y above roll 1 (cm)"), Qt::AlignLeft);
  TRange u, y;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    auto* inlet = NewCurve(f, Qt::SolidLine);
    inlet->setName(LegendName(f));
    for (std::size_t j = 0; j < r.InletY.size(); ++j) {
      inlet->append(r.InletU[j], r.InletY[j]);
      u.Add(r.InletU[j]);
      y.Add(r.InletY[j]);
    }
    Attach(chart, inlet, au, ay);
    GreyLegendIfGreyed(chart, inlet, f);
    if (pickedX && r.Rows() > 0) {
      const auto nearest = std::min_element(r.X.begin(), r.X.end(), [&](double a, double b) {
        return std::fabs(a - *pickedX) < std::fabs(b - *pickedX);
      });
      const std::size_t k = static_cast<std::size_t>(nearest - r.X.begin());
      auto* at = NewCurve(f, Qt::DashLine);
      // Column m of the table is the height y = H * 2m / 20.
      for (int m = 0; m < TableVelocityColumns; ++m) {
        const double yy = r.H[k] * m / 10.0;
        at->append(r.Velocity(k, m), yy);
        u.Add(r.Velocity(k, m));
        y.Add(yy);
      }
      Attach(chart, at, au, ay);
      HideFromLegend(chart, at);
    }
  }
  u.Add(0);
  Fit(au, u.lo, u.hi);
  Fit(ay, 0, y.hi);
  ay->setMin(0);
  return chart;
}

}  // namespace rollcoater

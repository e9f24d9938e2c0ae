/*
 * Turns the open files and live cases into chart descriptions, with no state kept between calls.
 * The three chart builders walk the files alike: skip one without data, add its curves, widen the
 * running ranges from the rows of shown files only, and fit the axes once all files are in. A
 * hidden file still gets its series, set invisible, so hiding it shifts no other file's series
 * index. Marks refer to series by index and series refer to axes by index, so series may only be
 * appended, and each builder's local enum must match the order in which it fills Axes.
 */
#include "viewer/chart_content.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "model/inputs.h"
#include "model/power_law.h"
#include "model/result_quantities.h"
#include "viewer/key_figures.h"
#include "viewer/label_placer.h"

namespace rollcoater {
namespace {

constexpr int XTicks = 7, YTicks = 6;

// An extreme below this share of the largest |P| is round-off of the file's
// three digits (or the inlet's zero), not a feature of the flow.
constexpr double PressureRoundOff = 1e-3;

// Running bounds that start inverted, so that hi < lo means nothing was added; the builders test
// for that before they trust the range. A NaN passed to Add changes neither bound, since both
// comparisons with it are false.
struct TRange {
  double lo = INFINITY, hi = -INFINITY;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// Sets everything but the points and the legend name, which the caller fills in. Only a file's
// first curve in a chart is given a name.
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
  // Stops at the shorter column: 100 values of x with 98 of y give 98 points.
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

// The figure `name` as the page shows it: at the precision a file carries,
// for a case as well as for a file.
double Shown(const std::vector<TKeyFigure>& figures, const char* name, double otherwise) {
  for (const TKeyFigure& k : figures)
    if (k.Name == name) return ShownValue(k);
  // The fallback comes back as given, without the rounding a listed figure gets.
  return otherwise;
}

// A value with its unit; units from the tables of inputs and results.
QString Text(double v, std::string_view unit) { return QString::fromStdString(EngineeringText(v, unit)); }

}  // namespace

QString LegendName(const TOpenFile& f) {
  QString name = f.Name();
  // The flow index goes before the state, so both can appear: "a.txt (n = 0.8) (disappeared)". A
  // file without data has no inputs to read n from.
  if (f.Data && !IsNewtonian(f.Data->Inputs))
    name += QStringLiteral(" (n = %1)").arg(QString::fromStdString(EngineeringText(f.Data->Inputs.n)));
  switch (f.State) {
    case TFileState::Missing: return name + QObject::tr(" (disappeared)");
    case TFileState::Waiting: return name + QObject::tr(" (waiting)");
    case TFileState::Failed: return name + QObject::tr(" (last good result)");
    case TFileState::Complete: break;
  }
  return name;
}

QColor CurveColour(const TOpenFile& f) { return f.Greyed() ? QColor(Qt::gray) : f.Colour; }

QPen CurvePen(const TOpenFile& f, Qt::PenStyle style, qreal width) {
  QColor colour = CurveColour(f);
  // A case is a wide, light band, so that a file with the same inputs shows through it.
  if (f.Live && !f.Greyed()) {
    // A curve of width 2 becomes 4, and the thinner dP/dx of 1.5 becomes 3. A greyed case skips
    // this and is drawn like a greyed file.
    width *= 2;
    colour.setAlphaF(0.6f);
  }
  QPen pen(colour, width, style);
  // A cosmetic pen keeps its width whatever scale the painter applies.
  pen.setCosmetic(true);
  return pen;
}

TAxisContent FitAxis(const QString& title, Qt::Alignment side, double lo, double hi, int maxTicks, bool fromZero) {
  // Values from 0 to 10 become -0.3 to 10.3 before the ticks are chosen. A range that is empty, a
  // single value or not finite goes on unchanged, as does one from zero, whose lower end must stay
  // put.
  if (std::isfinite(lo) && std::isfinite(hi) && hi > lo && !fromZero) {
    const double room = (hi - lo) * 0.03;
    lo -= room;
    hi += room;
  }
  return {title, side, NiceAxis(lo, hi, maxTicks), maxTicks};
}

TAxisContent FitLogAxis(const QString& title, Qt::Alignment side, double lo, double hi) {
  TAxisContent a{title, side, {}, 6, true};
  // A logarithm needs positive, finite bounds in order; anything else, NaN included, falls back to
  // the decade 1 to 10.
  if (!(lo > 0) || !(hi >= lo) || !std::isfinite(hi)) lo = 1, hi = 10;
  // 0.02 to 3 becomes 0.01 to 10. The 1e-12 keeps an exact power of ten from slipping a whole
  // decade when its logarithm is rounded to just beside the integer.
  a.Range.Lo = std::pow(10.0, std::floor(std::log10(lo) + 1e-12));
  a.Range.Hi = std::pow(10.0, std::ceil(std::log10(hi) - 1e-12));
  // When lo and hi are the same power of ten, say 10, both ends meet there; the axis then runs
  // from 10 to 100.
  if (a.Range.Hi <= a.Range.Lo) a.Range.Hi = a.Range.Lo * 10;
  a.Range.Step = 10;  // a factor: one tick a decade
  return a;
}

TChartContent PressureContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& look) {
  TChartContent c;
  c.Title = QObject::tr("Pressure P and its gradient dP/dx");
  enum { X, P, D };
  TRange x, p, d;
  std::vector<TChartMark> minima;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    const TResultsData& r = *f.Data;
    const bool hidden = look.Hidden.contains(EntryKey(f));
    double largest = 0;
    for (std::size_t k = 0; k < r.Rows(); ++k) {
      // Measured before the hidden test, but used only to judge whether this file's own extremes
      // stand out from round-off.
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
    if (r.Rows() == 0) continue;
    // The extremes as the figures table shows them, a case's at a file's precision.
    const std::vector<TKeyFigure> k = KeyFigures(r);
    const TPressureSummary s = ShownPressureSummary(r);
    const double pmax = Shown(k, "Pmax", s.Pmax), pmin = Shown(k, "Pmin", s.Pmin);
    for (auto [px, pv, name, list] : {std::tuple{Shown(k, "xPmax", s.xPmax), pmax, "Pmax", &c.Marks},
                                      std::tuple{Shown(k, "xPmin", s.xPmin), pmin, "Pmin", &minima}}) {
      const bool shown = !hidden && look.Annotations && WorthMarking(pv, largest, PressureRoundOff);
      // Appended even when not shown, which keeps the indexes steady; the label below takes the
      // index of this series, so nothing may be appended between the two.
      c.Series.push_back(Mark(f, QPointF(px, pv), shown, X, P));
      if (shown)
        list->push_back({QStringLiteral("%1 %2").arg(QLatin1String(name), Text(pv, Result("Pmax").Unit)), CurveColour(f).darker(140),
                         QPointF(px, pv), static_cast<int>(c.Series.size() - 1)});
    }
  }
  // Spans the pressures of the shown rows, so it must come before the fallback to 0 to 1 below.
  // Being last in Series, it moves no mark's index. The picked x does not widen the x axis.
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
  // These two axes bypass FitAxis, so their 3 % of room is added here, before the zeros are
  // aligned.
  const double pr = (p.hi - p.lo) * 0.03, dr = (d.hi - d.lo) * 0.03;
  const TAlignedAxes z = ZeroAlignedAxes(p.lo - pr, p.hi + pr, d.lo - dr, d.hi + dr, 8);
  c.Axes = {FitAxis(QObject::tr("x (cm)"), Qt::AlignBottom, x.lo, x.hi, XTicks),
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
  std::vector<TChartMark> ends;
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
    // The fallbacks below call back(), which is undefined on an empty column.
    if (r.Rows() == 0) continue;
    const bool shown = !hidden && look.Annotations;
    const std::vector<TKeyFigure> k = KeyFigures(r);
    const double h1 = Shown(k, "H1", r.H.back());
    for (auto [at, label, list] :
         {std::tuple{QPointF(0, r.Inputs.H0), QStringLiteral("H0 %1").arg(Text(r.Inputs.H0, InputUnit(r.Inputs, InputIndex("H0")))), &c.Marks},
          std::tuple{QPointF(Shown(k, "X1", r.X.back()), h1), QStringLiteral("H1 %1").arg(Text(h1, Result("H1").Unit)), &ends}}) {
      c.Series.push_back(Mark(f, at, shown, X, H));
      if (shown) list->push_back({label, CurveColour(f).darker(140), at, static_cast<int>(c.Series.size() - 1)});
    }
  }
  c.Axes = {FitAxis(QObject::tr("x (cm)"), Qt::AlignBottom, x.lo, x.hi, XTicks),
            FitAxis(QObject::tr("H (cm)"), Qt::AlignLeft, 0, h.hi * 1.08, YTicks, true)};
  c.Marks.insert(c.Marks.end(), ends.begin(), ends.end());
  return c;
}

TChartContent VelocityContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& look) {
  TChartContent c;
  c.Title = pickedX ? QObject::tr("Velocity u(y) at the inlet and at x = %1").arg(Text(*pickedX, Result("X1").Unit))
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
      // The rows need no order for this search; of two equally near rows the earlier one wins.
      const auto nearest = std::min_element(r.X.begin(), r.X.end(), [&](double a, double b) {
        return std::fabs(a - *pickedX) < std::fabs(b - *pickedX);
      });
      const std::size_t k = static_cast<std::size_t>(nearest - r.X.begin());
      TSeriesContent at = Curve(f, Qt::DashLine, look, U, Y);
      // Column m of the table is the height y = H * 2m / 20.
      for (int m = 0; m < TableVelocityColumns; ++m) {
        // With H = 0.04 cm, column 5 lies at 0.02 cm, half-way up the gap.
        const double yy = r.H[k] * m / 10.0;
        at.Points.append({r.Velocity(k, m), yy});
        if (hidden) continue;
        u.Add(r.Velocity(k, m));
        y.Add(yy);
      }
      c.Series.push_back(std::move(at));
    }
  }
  // Keeps zero velocity on the axis even when every shown value lies to one side of it.
  u.Add(0);
  // FitAxis adds no room to an axis from zero, so the 3 % above the highest point is given here.
  c.Axes = {FitAxis(QObject::tr("u (cm/s)"), Qt::AlignBottom, u.lo, u.hi, XTicks),
            FitAxis(QObject::tr("y above roll 1 (cm)"), Qt::AlignLeft, 0, y.hi * 1.03, YTicks, true)};
  return c;
}

std::vector<TLegendItem> ResultsLegend(const std::vector<TOpenFile>& files, const QSet<QString>& hidden) {
  std::vector<TLegendItem> items;
  for (const TOpenFile& f : files) {
    if (!f.Data) continue;
    // Taking the curve's own pen gives a live case its doubled width and lighter colour in the
    // legend too.
    const QPen pen = CurvePen(f, Qt::SolidLine);
    items.push_back({EntryKey(f), LegendName(f), pen.color(), Qt::SolidLine, pen.widthF(), f.Greyed(),
                     hidden.contains(EntryKey(f))});
  }
  // The entries for line styles have an empty key, as they belong to no file, and are listed even
  // when no file has data.
  const QColor key(90, 90, 90);
  items.push_back({{}, QObject::tr("solid: P, H, u at the inlet"), key, Qt::SolidLine, 1.5, false, false});
  items.push_back({{}, QObject::tr("dashed: dP/dx, u at the picked x"), key, Qt::DashLine, 1.5, false, false});
  return items;
}

}  // namespace rollcoater

#pragma once
// What a chart shows, built from the open files and cases as plain values:
// its axes, curves, marked points with their labels and legend. The window
// sets it onto a QChart (charts.h), an export paints it onto a page
// (chart_painter.h). Painting types of QtGui only, no widgets.
#include <QColor>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "viewer/figure_text.h"
#include "viewer/results_set.h"

namespace rollcoater {

// What every chart shows of the entries: the hidden ones (by EntryKey) keep
// their legend entry only; annotations are the labelled marks.
struct TChartStyle {
  QSet<QString> Hidden;
  bool Annotations = true;
};

// The name a file or case is hidden or chosen by.
inline QString EntryKey(const TOpenFile& f) { return f.Path; }
// A file's name in the legend, with its flow index when it is a power-law
// liquid and with what became of it ("a.txt (disappeared)").
QString LegendName(const TOpenFile& f);

// The colour a file's curves and legend entry take: grey once it has disappeared.
QColor CurveColour(const TOpenFile& f);
// The pen of a file's curves; a case's is wider and lighter.
inline constexpr qreal CurveWidth = 2.0;
QPen CurvePen(const TOpenFile& f, Qt::PenStyle style, qreal width = CurveWidth);

// A labelled point: Pmax, H1, a percentile.
struct TChartMark {
  QString Text;
  QColor Colour;
  QPointF At;           // in the values of the axes of its series
  int SeriesIndex = 0;  // the mark's series among the chart's
};

struct TAxisContent {
  QString Title;
  Qt::Alignment Side = Qt::AlignBottom;
  TNiceAxis Range;
  int MaxTicks = 6;  // for the ticks after a zoom
  bool Log = false;  // decades, Range.Lo and Range.Hi positive
};
struct TSeriesContent {
  enum TKind { Line, Mark } Kind = Line;  // a curve, or a marked point
  QString Entry;                          // EntryKey of its file or case
  QString Name;
  QPen Pen;               // a line's
  QColor Colour, Border;  // a mark's
  QColor Fill;            // a line's area down to the x axis, when valid (a histogram's bars)
  QList<QPointF> Points;
  bool Visible = true;
  int X = 0, Y = 1;  // its axes, by their place in TChartContent::Axes
};
// An entry of a legend: a line in its pen and its text.
struct TLegendItem {
  QString Key;   // EntryKey of the file or case; empty for a line style
  QString Text;  // "a.txt", "b.txt (disappeared)", "solid: P, u at the inlet"
  QColor Colour;
  Qt::PenStyle Style = Qt::SolidLine;
  qreal Width = 2;
  bool Greyed = false;  // disappeared, or a case whose inputs fail
  bool Hidden = false;  // hidden from the charts by the user
};
struct TChartContent {
  QString Title;
  std::vector<TAxisContent> Axes;
  std::vector<TSeriesContent> Series;
  std::vector<TChartMark> Marks;     // SeriesIndex: the place in Series
  std::vector<TLegendItem> Legend;  // a chart's own legend (sweeps); the results page has one for all
  QStringList Notes;                // listed below the plot: "mean 0.1234 cm"
};

// The values with a little room on both sides, in nice ticks.
TAxisContent FitAxis(const QString& title, Qt::Alignment side, double lo, double hi, int maxTicks,
                     bool fromZero = false);
// Decades from the first power of ten at or below lo to the first at or above hi.
TAxisContent FitLogAxis(const QString& title, Qt::Alignment side, double lo, double hi);

// P(x) of every file with its largest and smallest values marked, and dP/dx
// dashed on a second axis whose zero is level with P's; a vertical line at the picked x.
TChartContent PressureContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& style = {});

// H(x) of every file with H0 at x = 0 and H1 at the film split marked.
TChartContent GapContent(const std::vector<TOpenFile>& files, const TChartStyle& style = {});

// u(y) at the inlet (the file's 21-point profile, solid) and, when an x is
// picked, at the table row nearest to it (dashed).
TChartContent VelocityContent(const std::vector<TOpenFile>& files, std::optional<double> pickedX,
                              const TChartStyle& style = {});

// The page's one legend: each file and case, then what solid and dashed lines mean.
std::vector<TLegendItem> ResultsLegend(const std::vector<TOpenFile>& files, const QSet<QString>& hidden);

}  // namespace rollcoater

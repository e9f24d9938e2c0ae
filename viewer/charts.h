#pragma once
// The line charts of the results page, one function for each, built anew
// from the open files whenever they change; the labels of their marked
// points; and a chart view that zooms and pans.
#include <QChart>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QPointer>
#include <QPen>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

#include "viewer/figure_text.h"
#include "viewer/results_set.h"

class QRubberBand;
class QValueAxis;

namespace rollcoater {

// What every chart shows of the entries: the hidden ones (by EntryKey) keep
// their legend entry only; annotations are the labelled marks.
struct TChartStyle {
  QSet<QString> Hidden;
  bool Annotations = true;
};

// The name a file or case is hidden or chosen by.
inline QString EntryKey(const TOpenFile& f) { return f.Path; }
// The key of the entry a series belongs to; empty for the legend's line styles.
QString EntryKeyOf(const QAbstractSeries* s);
// A file's name in the legend, with what became of it ("a.txt (disappeared)").
QString LegendName(const TOpenFile& f);

// The colour a file's curves and legend entry take: grey once it has disappeared.
QColor CurveColour(const TOpenFile& f);
// The pen of a file's curves; a case's is wider and lighter.
inline constexpr qreal CurveWidth = 2.0;
QPen CurvePen(const TOpenFile& f, Qt::PenStyle style, qreal width = CurveWidth);

// The labels of a chart's marked points, placed so that none overlaps
// another, a mark or the edge of the plot whenever the plot area or an axis
// range changes; a label with no room is left out.
class TChartLabels : public QObject {
  Q_OBJECT
public:
  struct TMark {
    QString Text;
    QColor Colour;
    QPointF At;          // in the values of the axes of `Series`
    int SeriesIndex = 0;  // the mark's series among the chart's
  };
  // The labels of `chart`, made on first use.
  static TChartLabels* Of(QChart* chart);
  // No placing until the marks are set: the chart's axes and curves change first.
  void Hold() { holding_ = true; }
  // Places the labels of the marks held (SetMarks: of new marks).
  void Release();
  void SetMarks(std::vector<TMark> marks);
  const std::vector<TMark>& Marks() const { return marks_; }
  // Places the labels again.
  void Place();
  // The labels shown, in the chart's coordinates.
  std::vector<QRectF> Shown() const;

private:
  explicit TChartLabels(QChart* chart);
  QChart* chart_;
  std::vector<TMark> marks_;
  std::vector<QGraphicsSimpleTextItem*> items_;
  std::vector<QGraphicsLineItem*> leaders_;
  bool holding_ = false;
};

// What a chart shows, made anew from the files at every change and then set
// onto the chart on show: laying out a chart costs far more than moving its curves.
struct TAxisContent {
  QString Title;
  Qt::Alignment Side = Qt::AlignBottom;
  TNiceAxis Range;
  int MaxTicks = 6;  // for the ticks after a zoom
};
struct TSeriesContent {
  enum TKind { Line, Mark } Kind = Line;  // a curve, or a marked point
  QString Entry;                          // EntryKey of its file or case
  QString Name;
  QPen Pen;               // a line's
  QColor Colour, Border;  // a mark's
  QList<QPointF> Points;
  bool Visible = true;
  int X = 0, Y = 1;  // its axes, by their place in TChartContent::Axes
};
struct TChartContent {
  QString Title;
  std::vector<TAxisContent> Axes;
  std::vector<TSeriesContent> Series;
  std::vector<TChartLabels::TMark> Marks;  // SeriesIndex: the place in Series
};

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

// Sets the axis to nice ticks and labels with the decimals they need whenever its range changes (zoom, pan).
void FollowNiceTicks(QValueAxis* axis, int maxTicks);

// A chart view with the wheel zooming about the pointer, Shift+drag zooming
// into a rectangle, the middle button panning, and Home going back to the
// whole chart. The plain left click is left to subclasses.
class TZoomChartView : public QChartView {
  Q_OBJECT
public:
  explicit TZoomChartView(QWidget* parent = nullptr);
  // Shows `content`, setting only what differs; a chart of another shape
  // (other series or axes) is made anew. A zoomed chart keeps its ranges.
  void Show(const TChartContent& content);
  // The whole chart again, at the ranges of what it shows now (Home).
  void ShowWhole();

protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The series' points, all of them or those of the curves that differ from `before`'s.
  void ShowPoints(const TChartContent* before);
  void Zoom(const std::function<void()>& change);

  TChartContent content_;
  QRubberBand* band_ = nullptr;
  QPoint bandFrom_;
  std::optional<QPoint> panFrom_;
};

}  // namespace rollcoater

/*
 * Paints a chart's content through a QPainter into a given rectangle, and measures the heights a
 * page must set aside for it. PaintChart first settles the geometry without drawing: it tries a
 * plot rectangle, picks the ticks, thins the curves to the device and places the mark labels, and
 * repeats with more room below while the key of numbered marks outgrows the space kept for it. It
 * then draws in layers, from the grid up to the curves, marks and labels, and ends with the lines
 * below the plot. Measuring and drawing use the same spacing factors, so a changed distance must
 * change in both.
 */
#include "viewer/chart_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "report/number_text.h"
#include "viewer/curve_points.h"
#include "viewer/label_placer.h"

namespace rollcoater {
namespace {

// Each use multiplies this by the page's ScreenPixel, so a mark keeps its size against the pens
// whatever units the painter has.
constexpr qreal MarkPixels = 7;  // a mark's diameter in screen pixels
// Shared by WrappedHeight and the drawing of the titles: with other flags in one of them a title
// could wrap differently from the height kept for it.
constexpr int TextFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

// Where a value lies along an axis, 0 at Lo and 1 at Hi.
double Fraction(const TAxisContent& a, double v) {
  if (a.Log) {
    // A value with no logarithm gives NaN, which toPage carries into the point; the path of a
    // curve breaks there. Written as !(v > 0), the test also catches a NaN value.
    if (!(v > 0)) return NAN;
    // The share of the decades, not of the values: on an axis from 1 to 1000 the value 10 lies at
    // 1/3.
    return (std::log10(v) - std::log10(a.Range.Lo)) / (std::log10(a.Range.Hi) - std::log10(a.Range.Lo));
  }
  return (v - a.Range.Lo) / (a.Range.Hi - a.Range.Lo);
}

// A tick of a linear axis: as many decimals as the step needs where the
// numbers are plain, else engineering numbers ("1.5e6", "-290e-9").
QString LinearTick(double v, const TNiceAxis& a) {
  if (PlainTicks(a)) return QString::fromStdString(FormatFixed(v, 18, StepDecimals(a.Step, 3), '.')).trimmed();
  return QString::fromStdString(EngineeringText(v));
}

qreal WrappedHeight(const QFontMetricsF& fm, const QString& text, qreal width) {
  // An empty title takes no room at all, not the height of a blank line.
  if (text.isEmpty()) return 0;
  // The box is practically endless downwards, so only the width limits the text and the height
  // that comes back is that of all its wrapped lines.
  return fm.boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e9), TextFlags, text).height();
}

// The rows of a legend's items (a line sample and a text each) at `width`.
std::vector<std::vector<std::size_t>> LegendRows(const std::vector<TLegendItem>& items, const QFontMetricsF& fm,
                                                 qreal width) {
  std::vector<std::vector<std::size_t>> rows;
  // Starting as if a row were full makes the first item open the first row. With a width of 100
  // and items of 40 each, the third would reach 120 and opens a second row. An item wider than the
  // whole width gets a row to itself.
  qreal x = width;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The sample with its gap, the text, and one line height before the next item: 22 + 50 + 10 =
    // 82 for a text of 50 in a font 10 high. PaintLegend advances by the same sum, so the rows
    // counted here are the rows it fills.
    const qreal w = fm.height() * 2.2 + fm.horizontalAdvance(items[i].Text) + fm.height();
    if (x + w > width && !(rows.empty() == false && rows.back().empty())) {
      rows.emplace_back();
      x = 0;
    }
    rows.back().push_back(i);
    x += w;
  }
  return rows;
}

struct TChrome {
  qreal title = 0, below = 0;  // heights above and below the plot with its axes
};

TChrome Chrome(const TChartContent& c, qreal width, std::size_t keyLines, const QFontMetricsF& fm) {
  const qreal line = fm.height();
  TChrome r;
  r.title = WrappedHeight(fm, c.Title, width) + line * 0.3;
  // Key lines and notes take a line each, a legend row 1.2 lines: two key lines, one note and one
  // row at a line of 10 make 42. The ticks and title of the x axis are not in here; layout in
  // PaintChart subtracts them itself.
  r.below = line * static_cast<qreal>(keyLines + static_cast<std::size_t>(c.Notes.size())) +
            static_cast<qreal>(LegendRows(c.Legend, fm, width).size()) * line * 1.2;
  return r;
}

}  // namespace

// The caller's textSpan decides what crowding means: PaintChart passes the text's width for the x
// axis and the line height for the y axes, where the texts stand above each other.
std::vector<TTick> AxisTicks(const TAxisContent& a, qreal length,
                             const std::function<qreal(const QString&)>& textSpan) {
  std::vector<TTick> ticks;
  if (a.Log) {
    // Rounded, not truncated, as log10 of a power of ten may come out a hair below the whole
    // number. The ticks therefore stand on whole decades; one that falls outside the range is left
    // out when ticksAlong draws.
    const int lo = static_cast<int>(std::lround(std::log10(a.Range.Lo)));
    const int hi = static_cast<int>(std::lround(std::log10(a.Range.Hi)));
    // Tries every decade, then every second, third and so on, until a gap holds the widest text
    // and 30 % more. From 1 to 1e6 over a length of 120 with texts of 20, a gap must be 26: single
    // decades give 20, every second one gives 40 and is taken. The max lets the loop run once even
    // when both ends round to the same decade.
    for (int every = 1; every <= std::max(1, hi - lo); ++every) {
      ticks.clear();
      qreal widest = 0;
      for (int e = lo; e <= hi; e += every) {
        const double v = std::pow(10.0, e);
        ticks.push_back({v, QString::fromStdString(EngineeringText(v))});
        widest = std::max(widest, textSpan(ticks.back().Text));
      }
      if (ticks.size() < 2 || length / static_cast<qreal>(ticks.size() - 1) >= widest * 1.3) break;
    }
    return ticks;
  }
  // Asks NiceAxis for fewer and fewer ticks until the texts have room. The loop has no condition
  // of its own: it ends at the return below, at the latest when `most` is down to 2, even if the
  // texts are still crowded.
  for (int most = std::max(a.MaxTicks, 2);; --most) {
    const TNiceAxis nice = NiceAxis(a.Range.Lo, a.Range.Hi, most);
    // The range stays the content's, so ticks and curves share one scale; only the step is taken
    // from the nice axis, and never finer than the content's own step.
    TNiceAxis inside = a.Range;
    inside.Step = std::max(nice.Step, a.Range.Step);
    ticks.clear();
    qreal widest = 0;
    // Starts at the first multiple of the step inside the range. The small tolerance keeps a tick
    // at either end that rounding has pushed just outside: a quotient of 3.0000000000001 still
    // starts at 3, not at 4. The limit of 100 bounds the work when the step is tiny against the
    // range.
    for (double v = std::ceil(a.Range.Lo / inside.Step - 1e-9) * inside.Step;
         v <= a.Range.Hi + inside.Step * 1e-9 && ticks.size() < 100; v += inside.Step) {
      // Repeated adding can miss zero by a rounding error, which would be printed as a tiny number
      // instead of 0.
      const double t = std::fabs(v) < inside.Step * 1e-9 ? 0.0 : v;
      ticks.push_back({t, LinearTick(t, inside)});
      widest = std::max(widest, textSpan(ticks.back().Text));
    }
    const double span = a.Range.Hi - a.Range.Lo;
    // The gap between ticks is the step's share of the length: on a range of 10 drawn 100 long, a
    // step of 2 gives 20 and fails for texts of 20, which need 26, while a step of 5 gives 50 and
    // passes.
    if (most <= 2 || ticks.size() < 2 || length * inside.Step / span >= widest * 1.3) return ticks;
  }
}

qreal LegendHeight(const std::vector<TLegendItem>& items, qreal width, const TPageStyle& s) {
  const QFontMetricsF fm(s.Font);
  return static_cast<qreal>(LegendRows(items, fm, width).size()) * fm.height() * 1.2;
}

// Lays the items out with LegendRows, as LegendHeight does, so the rows fill exactly the height
// measured for the same width and style.
void PaintLegend(QPainter& p, const QRectF& area, const std::vector<TLegendItem>& items, const TPageStyle& s) {
  p.save();
  p.setFont(s.Font);
  const QFontMetricsF fm(s.Font);
  const qreal line = fm.height();
  qreal y = area.top();
  for (const std::vector<std::size_t>& row : LegendRows(items, fm, area.width())) {
    qreal x = area.left();
    for (std::size_t i : row) {
      const TLegendItem& item = items[i];
      QColor colour = item.Colour;
      // A hidden curve stays in the legend with a faded sample, so hiding one moves none of the
      // other entries.
      if (item.Hidden) colour.setAlphaF(0.3f);
      QPen pen(colour, item.Width * s.ScreenPixel, item.Style);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(QPointF(x, y + line * 0.6), QPointF(x + line * 1.8, y + line * 0.6));
      p.setPen(item.Greyed || item.Hidden ? QColor(Qt::gray) : QColor(Qt::black));
      const qreal w = fm.horizontalAdvance(item.Text);
      p.drawText(QRectF(x + line * 2.2, y, w + s.ScreenPixel, line * 1.2), Qt::AlignLeft | Qt::AlignVCenter, item.Text);
      x += line * 2.2 + w + line;
    }
    y += line * 1.2;
  }
  p.restore();
}

// Counted without a key, as its length is known only once the labels are placed; PaintChart takes
// the key's lines from the plot's height. The three extra lines allow for the ticks and title of
// the x axis and the gaps.
qreal ChartChromeHeight(const TChartContent& c, qreal width, const TPageStyle& s) {
  const QFontMetricsF fm(s.Font);
  const TChrome chrome = Chrome(c, width, 0, fm);
  return chrome.title + chrome.below + fm.height() * 3;
}

TPaintedChart PaintChart(QPainter& p, const QRectF& area, const TChartContent& c, const TPageStyle& s) {
  TPaintedChart out;
  p.save();
  p.setFont(s.Font);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF fm(s.Font);
  const qreal line = fm.height(), px = s.ScreenPixel, tick = 4 * px;
  const auto along = [&](const QString& t) { return fm.horizontalAdvance(t); };
  const auto across = [&](const QString&) { return line; };

  const TAxisContent* xAxis = nullptr;
  const TAxisContent* left = nullptr;
  const TAxisContent* right = nullptr;
  for (const TAxisContent& a : c.Axes) {
    // The first axis on a side is the one that gets ticks and a title. The series do not depend on
    // this choice: toPage finds their axes by index.
    if (a.Side & Qt::AlignBottom) xAxis = xAxis ? xAxis : &a;
    else if (a.Side & Qt::AlignLeft) left = left ? left : &a;
    else if (a.Side & Qt::AlignRight) right = right ? right : &a;
  }

  // The plot's rectangle for a key of `keyLines` lines below it.
  std::vector<TTick> xt, lt, rt;
  // Besides returning the rectangle it fills xt, lt and rt, so the ticks drawn later belong to the
  // last call. The order matters: the height decides the y ticks, the width of their texts decides
  // the plot's width, and only that decides the x ticks.
  const auto layout = [&](std::size_t keyLines) {
    const TChrome chrome = Chrome(c, area.width(), keyLines, fm);
    const qreal xTitle = xAxis ? WrappedHeight(fm, xAxis->Title, area.width() * 0.8) : 0;
    const qreal top = area.top() + chrome.title + line * 0.5;
    const qreal bottom = area.bottom() - chrome.below - xTitle - line - tick - line * 0.3;
    // A plot never gets lower than three lines, nor narrower further down, so no scale collapses
    // or turns over; in a very small area the chart then reaches past its edge.
    const qreal height = std::max<qreal>(bottom - top, line * 3);
    if (left) lt = AxisTicks(*left, height, across);
    if (right) rt = AxisTicks(*right, height, across);
    qreal lw = 0, rw = 0;
    for (const TTick& t : lt) lw = std::max(lw, along(t.Text));
    for (const TTick& t : rt) rw = std::max(rw, along(t.Text));
    const qreal leftRoom = left ? lw + tick + line * 0.4 + WrappedHeight(fm, left->Title, height) : line;
    const qreal rightRoom = right ? rw + tick + line * 0.4 + WrappedHeight(fm, right->Title, height) : line * 1.5;
    const QRectF plot(area.left() + leftRoom, top, std::max<qreal>(area.width() - leftRoom - rightRoom, line * 3),
                      height);
    if (xAxis) xt = AxisTicks(*xAxis, plot.width(), along);
    return plot;
  };

  // Page coordinates grow downwards, hence the subtraction from the bottom: a quarter up an axis
  // in a plot with its bottom at 300 and a height of 200 is y = 250. Values beyond the range land
  // outside the plot and are not clamped. The series' X and Y must be valid indexes into the
  // chart's axes.
  const auto toPage = [&](const TSeriesContent& sc, QPointF v, const QRectF& plot) {
    const TAxisContent& ax = c.Axes[static_cast<std::size_t>(sc.X)];
    const TAxisContent& ay = c.Axes[static_cast<std::size_t>(sc.Y)];
    return QPointF(plot.left() + Fraction(ax, v.x()) * plot.width(), plot.bottom() - Fraction(ay, v.y()) * plot.height());
  };

  // The curves as drawn: each column of device pixels keeps its extremes,
  // then the points that matter at a quarter of a device pixel.
  const auto curvesOn = [&](const QRectF& plot) {
    // One entry for each series, left empty for marks and hidden curves, so that curves[i] and
    // c.Series[i] stay in step for the drawing loops.
    std::vector<std::vector<QPointF>> curves(c.Series.size());
    const int columns = std::max(1, static_cast<int>(plot.width() / s.DevicePixel));
    for (std::size_t i = 0; i < c.Series.size(); ++i) {
      const TSeriesContent& sc = c.Series[i];
      if (sc.Kind != TSeriesContent::Line || !sc.Visible) continue;
      std::vector<double> x, y;
      x.reserve(static_cast<std::size_t>(sc.Points.size()));
      y.reserve(static_cast<std::size_t>(sc.Points.size()));
      for (const QPointF& v : sc.Points) {
        const QPointF q = toPage(sc, v, plot);
        x.push_back(q.x());
        y.push_back(q.y());
      }
      // Two passes with separate indexes: `first` points into x and y, while the second pass
      // points into the shortened cx and cy. Both work in page coordinates, so the thinning
      // depends on the plot's size and is done again for each layout.
      const std::vector<std::size_t> first = ColumnExtremes(x, y, columns);
      std::vector<double> cx, cy;
      for (std::size_t k : first) cx.push_back(x[k]), cy.push_back(y[k]);
      for (std::size_t k : PointsWithin(cx, cy, s.DevicePixel / 4)) curves[i].push_back({cx[k], cy[k]});
    }
    return curves;
  };

  // Labels: placed clear of every curve and line; where a text has no such
  // place its mark takes a number and the text goes into the key below.
  struct TPlaced {
    QRectF box;
    QString text;
    QColor colour;
    QPointF at;
  };
  std::vector<TPlaced> labels;
  std::vector<QColor> keyColours;
  std::vector<std::vector<QPointF>> curves;
  QRectF plot;
  // Each pass starts from nothing with room for keyLines lines. If two marks end up in the key and
  // none were allowed for, the next pass lays out a plot two lines lower in height, which moves
  // curves and marks and may number others. keyLines grows with every repeat and the key cannot
  // outnumber the marks, so the loop ends.
  for (std::size_t keyLines = 0;;) {
    plot = layout(keyLines);
    curves = curvesOn(plot);
    labels.clear();
    out.Key.clear();
    keyColours.clear();
    std::vector<TLabelRequest> asked;
    std::vector<const TChartMark*> which;
    for (const TChartMark& m : c.Marks) {
      if (m.SeriesIndex < 0 || static_cast<std::size_t>(m.SeriesIndex) >= c.Series.size()) continue;
      const TSeriesContent& sc = c.Series[static_cast<std::size_t>(m.SeriesIndex)];
      if (!sc.Visible) continue;
      const QPointF at = toPage(sc, m.At, plot);
      if (!plot.contains(at)) continue;
      // A case and a file that mark the same point with the same text share one label.
      if (std::any_of(which.begin(), which.end(), [&](const TChartMark* o) {
            // Compared on the page, not in values, so it means the same at any scale: equal texts
            // 3 and 4 screen pixels apart across and down are 5 apart, under 7, and the earlier
            // mark keeps the label.
            const QPointF q = toPage(c.Series[static_cast<std::size_t>(o->SeriesIndex)], o->At, plot);
            return o->Text == m.Text && std::hypot(q.x() - at.x(), q.y() - at.y()) < MarkPixels * px;
          }))
        continue;
      // The key is still empty here, so this is the mark's place among those asked for. Numbers
      // are handed out in the same order and only to marks without their text, so the final number
      // cannot have more digits than the one measured.
      const QString number = QString::number(out.Key.size() + asked.size() + 1);
      asked.push_back({at.x(), at.y(), std::ceil(along(m.Text)) + px * 2, line, along(number) + px * 2});
      which.push_back(&m);
    }
    const TBox box{plot.left(), plot.top(), plot.width(), plot.height()};
    // Filled anew in each pass from the curves as thinned for this plot, so the labels avoid the
    // lines that will really be drawn.
    TCurveCells cells(box, line);
    for (const std::vector<QPointF>& curve : curves) {
      std::vector<std::pair<double, double>> points;
      for (const QPointF& q : curve) points.push_back({q.x(), q.y()});
      cells.Add(points);
    }
    const auto placed = PlaceLabels(asked, box, MarkPixels * px + px * 2, &cells, true);
    int numbered = 0;
    for (std::size_t k = 0; k < placed.size(); ++k) {
      const TChartMark& m = *which[k];
      // The width tells what the box is for: as wide as the text asked, it takes the text;
      // narrower, it takes the number, and the text joins the key. A mark with no box at all still
      // gets its line in the key.
      if (placed[k] && placed[k]->Width >= asked[k].Width) {
        labels.push_back({QRectF(placed[k]->Left, placed[k]->Top, placed[k]->Width, placed[k]->Height), m.Text,
                          m.Colour, {asked[k].X, asked[k].Y}});
        continue;
      }
      const QString number = QString::number(++numbered);
      out.Key << number + QStringLiteral("  ") + m.Text;
      keyColours.push_back(m.Colour);
      if (placed[k])
        labels.push_back({QRectF(placed[k]->Left, placed[k]->Top, placed[k]->Width, placed[k]->Height), number,
                          m.Colour, {asked[k].X, asked[k].Y}});
    }
    // Room left over is accepted: a key that shrinks from two lines to one in the larger margin
    // does not start another pass, which could swing back and forth.
    if (static_cast<std::size_t>(out.Key.size()) <= keyLines || keyLines >= c.Marks.size()) break;
    keyLines = static_cast<std::size_t>(out.Key.size());
  }
  out.Plot = plot;

  // Title, frame, grid and ticks.
  p.setPen(Qt::black);
  p.drawText(QRectF(area.left(), area.top(), area.width(), WrappedHeight(fm, c.Title, area.width())), TextFlags, c.Title);
  const QColor grid(225, 225, 225);
  const auto ticksAlong = [&](const TAxisContent* a, const std::vector<TTick>& ts, bool vertical, bool gridToo,
                              bool rightSide) {
    if (!a) return;
    for (const TTick& t : ts) {
      const double f = Fraction(*a, t.Value);
      // Put as a negation so that a NaN fraction is skipped too; the tolerance keeps ticks lying
      // exactly on the ends.
      if (!(f >= -1e-9 && f <= 1 + 1e-9)) continue;
      if (vertical) {
        const qreal y = plot.bottom() - f * plot.height();
        if (gridToo) {
          p.setPen(QPen(grid, 0.8 * px));
          p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        p.setPen(QPen(Qt::black, 0.8 * px));
        const qreal x = rightSide ? plot.right() : plot.left();
        p.drawLine(QPointF(x, y), QPointF(rightSide ? x + tick : x - tick, y));
        const qreal w = along(t.Text);
        p.drawText(QRectF(rightSide ? x + tick + line * 0.2 : x - tick - line * 0.2 - w, y - line / 2, w, line),
                   Qt::AlignVCenter | (rightSide ? Qt::AlignLeft : Qt::AlignRight), t.Text);
      } else {
        const qreal x = plot.left() + f * plot.width();
        if (gridToo) {
          p.setPen(QPen(grid, 0.8 * px));
          p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        p.setPen(QPen(Qt::black, 0.8 * px));
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const qreal w = along(t.Text);
        p.drawText(QRectF(x - w / 2, plot.bottom() + tick, w, line), Qt::AlignCenter, t.Text);
      }
    }
  };
  // The white ground comes first, as it would cover the grid. The right axis draws ticks without
  // grid lines, so the horizontal lines belong to the left axis alone.
  p.fillRect(plot, Qt::white);
  ticksAlong(xAxis, xt, false, true, false);
  ticksAlong(left, lt, true, true, false);
  ticksAlong(right, rt, true, false, true);
  // Zero lines where an axis crosses zero inside the plot.
  for (const TAxisContent* a : {xAxis, left})
    if (a && !a->Log && a->Range.Lo < 0 && a->Range.Hi > 0) {
      // On a range from -2 to 8 the line stands at 0.2 of the plot. It is drawn after the grid and
      // before the frame, so it covers the one and lies under the other.
      const double f = Fraction(*a, 0);
      p.setPen(QPen(QColor(150, 150, 150), 0.8 * px));
      if (a == xAxis) p.drawLine(QPointF(plot.left() + f * plot.width(), plot.top()), QPointF(plot.left() + f * plot.width(), plot.bottom()));
      else p.drawLine(QPointF(plot.left(), plot.bottom() - f * plot.height()), QPointF(plot.right(), plot.bottom() - f * plot.height()));
    }
  p.setPen(QPen(Qt::black, 0.8 * px));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);
  // Axis titles: below the x ticks, and turned along the y axes.
  p.setPen(Qt::black);
  if (xAxis) {
    const qreal w = area.width() * 0.8;
    p.drawText(QRectF(plot.center().x() - w / 2, plot.bottom() + tick + line * 1.1, w, WrappedHeight(fm, xAxis->Title, w)),
               TextFlags, xAxis->Title);
  }
  for (const TAxisContent* a : {left, right}) {
    if (!a) continue;
    const qreal h = WrappedHeight(fm, a->Title, plot.height());
    // Saved for each axis, so the shift and turn of the left title do not add to those of the
    // right one.
    p.save();
    if (a == left) {
      // Turned by -90 degrees, the text's own downward direction points right, so its lines run
      // from the area's left edge towards the plot, into the room layout kept. On the other side
      // +90 mirrors this from the right edge.
      p.translate(area.left(), plot.center().y());
      p.rotate(-90);
      p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), h), TextFlags, a->Title);
    } else {
      p.translate(area.right(), plot.center().y());
      p.rotate(90);
      p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), h), TextFlags, a->Title);
    }
    p.restore();
  }

  // Curves, filled areas first, inside the plot.
  p.save();
  // One screen pixel wider than the plot, so a curve running along the frame keeps its stroke's
  // full width there. The restore after the curves lifts the clip, so marks at the edge stay
  // whole.
  p.setClipRect(plot.adjusted(-px, -px, px, px));
  // All fills are drawn in a loop of their own before any line, so the area of a later series
  // cannot cover the curve of an earlier one.
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const TSeriesContent& sc = c.Series[i];
    if (sc.Kind != TSeriesContent::Line || !sc.Visible || curves[i].empty()) continue;
    if (sc.Fill.isValid()) {
      QPolygonF bars(QList<QPointF>(curves[i].begin(), curves[i].end()));
      // The area closes at the value zero, held inside the plot: on a linear axis from 5 to 15
      // zero lies at -0.5, so the fill ends at the bottom edge.
      const qreal base = plot.bottom() - std::clamp(Fraction(c.Axes[static_cast<std::size_t>(sc.Y)], 0), 0.0, 1.0) * plot.height();
      bars << QPointF(curves[i].back().x(), base) << QPointF(curves[i].front().x(), base);
      p.setPen(Qt::NoPen);
      p.setBrush(sc.Fill);
      p.drawPolygon(bars);
    }
  }
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const TSeriesContent& sc = c.Series[i];
    if (sc.Kind != TSeriesContent::Line || !sc.Visible || curves[i].empty()) continue;
    QPen pen = sc.Pen;
    // A cosmetic pen would ignore the painter's scale; the width is given in screen pixels and
    // turned into the painter's units, with half a pixel as the least.
    pen.setCosmetic(false);
    pen.setWidthF(std::max<qreal>(sc.Pen.widthF(), 0.5) * px);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Across plus down for each stroke, which is enough for a threshold. A NaN point makes the sum
    // NaN and the comparison below false, so such a curve goes the way of the path, which can show
    // the gap.
    qreal length = 0;
    for (std::size_t k = 1; k < curves[i].size(); ++k)
      length += std::fabs(curves[i][k].x() - curves[i][k - 1].x()) + std::fabs(curves[i][k].y() - curves[i][k - 1].y());
    // A curve many times as long as the plot around (a noisy column) is a
    // band between its lowest and highest point in each device pixel's
    // column: drawn so, it costs its columns, not the length of its strokes.
    if (length > 20 * (plot.width() + plot.height())) {
      // In a plot of 400 by 300 this starts beyond a length of 14,000.
      std::vector<qreal> lo, hi;
      const auto column = [&](qreal x) {
        return static_cast<std::size_t>(std::clamp((x - plot.left()) / s.DevicePixel, 0.0, plot.width() / s.DevicePixel));
      };
      // One column more than the width holds, for points exactly on the right edge. The infinities
      // mark a column without points: there lo stays above hi and the band passes over it.
      lo.assign(column(plot.right()) + 1, INFINITY);
      hi.assign(lo.size(), -INFINITY);
      for (const QPointF& q : curves[i])
        if (std::isfinite(q.x()) && std::isfinite(q.y())) {
          const std::size_t k = column(q.x());
          lo[k] = std::min(lo[k], q.y());
          hi[k] = std::max(hi[k], q.y());
        }
      QPolygonF band;
      // Along the upper edge to the right, then along the lower edge back, which closes the
      // polygon. Half the pen's width is added on both sides, so a column with a single point at
      // 50 and a pen of 2 still shows from 49 to 51.
      for (std::size_t k = 0; k < lo.size(); ++k)
        if (lo[k] <= hi[k]) band << QPointF(plot.left() + (static_cast<qreal>(k) + 0.5) * s.DevicePixel, lo[k] - pen.widthF() / 2);
      for (std::size_t k = lo.size(); k-- > 0;)
        if (lo[k] <= hi[k]) band << QPointF(plot.left() + (static_cast<qreal>(k) + 0.5) * s.DevicePixel, hi[k] + pen.widthF() / 2);
      p.setPen(Qt::NoPen);
      p.setBrush(pen.color());
      p.drawPolygon(band);
      // Counts the corners really drawn, while Curves receives the thinned curve itself, as in the
      // path's case.
      out.Points += static_cast<std::size_t>(band.size());
      out.Curves.push_back(curves[i]);
      continue;
    }
    p.setPen(pen);
    // Broken where a value is not finite or not on a log axis.
    QPainterPath path;
    bool open = false;
    // Two points, a gap and two more points give two separate strokes: the first finite point
    // after a gap moves the pen without drawing.
    for (const QPointF& q : curves[i]) {
      if (!std::isfinite(q.x()) || !std::isfinite(q.y())) {
        open = false;
        continue;
      }
      if (open) path.lineTo(q);
      else path.moveTo(q);
      open = true;
    }
    p.drawPath(path);
    out.Points += curves[i].size();
    out.Curves.push_back(curves[i]);
  }
  p.restore();

  // Marks, leaders, labels.
  for (const TSeriesContent& sc : c.Series) {
    if (sc.Kind != TSeriesContent::Mark || !sc.Visible) continue;
    p.setPen(QPen(sc.Border, 0.8 * px));
    p.setBrush(sc.Colour);
    for (const QPointF& v : sc.Points) {
      const QPointF q = toPage(sc, v, plot);
      if (plot.contains(q)) p.drawEllipse(q, MarkPixels * px / 2, MarkPixels * px / 2);
    }
  }
  for (const TPlaced& l : labels) {
    const TBox b{l.box.left(), l.box.top(), l.box.width(), l.box.height()};
    // Given the same mark distance as PlaceLabels above; the two must change together, or the
    // leaders would no longer fit the boxes placed.
    const TLeaderLine leader = LeaderLine(l.at.x(), l.at.y(), b, MarkPixels * px + px * 2);
    if (leader.Shown) {
      p.setPen(QPen(l.colour, 0.6 * px));
      const QLineF segment(leader.FromX, leader.FromY, leader.ToX, leader.ToY);
      p.drawLine(segment);
      out.Leaders.push_back(segment);
    }
    p.setPen(l.colour);
    p.drawText(l.box, Qt::AlignCenter, l.text);
    out.Labels.push_back(l.box);
    out.LabelTexts << l.text;
  }

  // Below the plot: the key of numbered marks, the legend, the notes.
  qreal y = plot.bottom() + tick + line * 1.1 + (xAxis ? WrappedHeight(fm, xAxis->Title, area.width() * 0.8) : 0) +
            line * 0.2;
  // y starts where layout ended the axis: tick, x title and 1.1 + 0.2 lines here match its tick,
  // title and 1 + 0.3 lines. Key, legend and notes then fill the height that Chrome counted.
  for (qsizetype k = 0; k < out.Key.size(); ++k) {
    p.setPen(keyColours[static_cast<std::size_t>(k)]);
    p.drawText(QRectF(plot.left(), y, area.right() - plot.left(), line), Qt::AlignLeft | Qt::AlignVCenter, out.Key[k]);
    y += line;
  }
  p.setPen(Qt::black);
  const qreal legend = LegendHeight(c.Legend, area.width(), s);
  PaintLegend(p, QRectF(area.left(), y, area.width(), legend), c.Legend, s);
  y += legend;
  for (const QString& n : c.Notes) {
    p.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, n);
    y += line;
  }
  p.restore();
  return out;
}

}  // namespace rollcoater

#pragma once
// Paints a TChartContent onto a page: title, axes titled with their units,
// ticks in engineering numbers, the curves thinned to what the device can
// show, the marks with labels clear of every line, a numbered key for the
// marks with no clear place, the chart's own legend and notes. QtGui only.
#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <vector>

#include "viewer/chart_content.h"

namespace rollcoater {

// The measures of a page: its text, and how long a pixel of the screen and
// a pixel of the device are in the painter's units.
struct TPageStyle {
  QFont Font;                 // pixel size in the painter's units
  qreal ScreenPixel = 1;      // a screen pixel (1/96 inch): pens and marks
  qreal DevicePixel = 1;      // the device's pixel: how fine a curve is drawn
};

// What a painted chart holds, in the painter's units: for tests and for the page's layout.
struct TPaintedChart {
  QRectF Plot;
  std::vector<QRectF> Labels;  // the labels' texts, numbers included
  QStringList LabelTexts;
  std::vector<QLineF> Leaders;
  std::vector<std::vector<QPointF>> Curves;  // the polylines drawn
  QStringList Key;                           // "1  Pmax 28.8 Pa" for a mark with no clear place
  std::size_t Points = 0;                    // points drawn over all curves
};

// A legend's entries, a line sample and a text each, in rows across `width`.
qreal LegendHeight(const std::vector<TLegendItem>& items, qreal width, const TPageStyle& s);
void PaintLegend(QPainter& p, const QRectF& area, const std::vector<TLegendItem>& items, const TPageStyle& s);

// The height a chart needs beside its plot at `width` (title, axes, legend, notes).
qreal ChartChromeHeight(const TChartContent& c, qreal width, const TPageStyle& s);

TPaintedChart PaintChart(QPainter& p, const QRectF& area, const TChartContent& c, const TPageStyle& s);

// The tick values and their texts of an axis drawn `length` long with texts
// `textSpan(text)` long along it: as many as fit, engineering numbers.
struct TTick {
  double Value;
  QString Text;
};
std::vector<TTick> AxisTicks(const TAxisContent& a, qreal length, const std::function<qreal(const QString&)>& textSpan);

}  // namespace rollcoater

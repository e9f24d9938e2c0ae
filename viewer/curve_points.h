#pragma once
// The points of a curve worth drawing. A results table has a point every
// 0.01 cm, far more than a chart's pixels need; every point a chart holds is
// stroked each time the chart changes. No toolkit involved.
#include <cstddef>
#include <vector>

namespace rollcoater {

// The indices, in order, of the points of the polyline (x[k], y[k]) that keep
// every dropped point within `tolerance` of the line through the kept ones,
// distances measured with x and y each divided by its own span (so 1e-4 is a
// tenth of a pixel on a plot of 1,000 pixels). The first and the last point
// are always kept; a point that is not finite is kept with both neighbours.
std::vector<std::size_t> PointsToDraw(const std::vector<double>& x, const std::vector<double>& y,
                                      double tolerance = 1e-4);

// The same with plain distances: for points already on the screen, in pixels.
std::vector<std::size_t> PointsWithin(const std::vector<double>& x, const std::vector<double>& y, double tolerance);

// At most four points a column when the x range of the points is cut into
// `columns` equal columns: each column's first, lowest, highest and last
// point, in order; a point that is not finite is kept. A curve of any length
// drawn `columns` pixels wide looks the same, and costs no more than its pixels.
std::vector<std::size_t> ColumnExtremes(const std::vector<double>& x, const std::vector<double>& y, int columns);

}  // namespace rollcoater

#include "viewer/curve_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rollcoater {
namespace {

double Span(const std::vector<double>& v) {
  double lo = INFINITY, hi = -INFINITY;
  for (double a : v)
    if (std::isfinite(a)) lo = std::min(lo, a), hi = std::max(hi, a);
  return hi > lo ? hi - lo : 1.0;
}

// Douglas-Peucker: a stretch keeps its point farthest from its chord while
// that point lies beyond the tolerance, and is split there. x and y are
// measured in units of 1/sx and 1/sy.
std::vector<std::size_t> Simplified(const std::vector<double>& x, const std::vector<double>& y, double tolerance,
                                    double sx, double sy) {
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<char> keep(n, 0);
  if (n == 0) return {};
  auto finite = [&](std::size_t k) { return std::isfinite(x[k]) && std::isfinite(y[k]); };
  // A gap in the data stays a gap: the stretches run between finite points.
  keep.front() = keep.back() = 1;
  for (std::size_t k = 0; k < n; ++k)
    if (!finite(k)) {
      keep[k] = 1;
      if (k > 0) keep[k - 1] = 1;
      if (k + 1 < n) keep[k + 1] = 1;
    }
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t a = 0, b = 1; b < n; ++b)
    if (keep[b]) {
      if (finite(a) && finite(b) && b > a + 1) stretches.push_back({a, b});
      a = b;
    }
  while (!stretches.empty()) {
    const auto [a, b] = stretches.back();
    stretches.pop_back();
    const double ax = x[a] * sx, ay = y[a] * sy;
    const double dx = x[b] * sx - ax, dy = y[b] * sy - ay;
    const double length = std::hypot(dx, dy);
    double worst = -1;
    std::size_t at = a;
    for (std::size_t k = a + 1; k < b; ++k) {
      // The distance to the chord as a segment: a point beyond its ends (a
      // chain that runs on and turns back) is as far as the nearer end.
      const double px = x[k] * sx - ax, py = y[k] * sy - ay;
      const double t = length > 0 ? std::clamp((px * dx + py * dy) / (length * length), 0.0, 1.0) : 0.0;
      const double d = std::hypot(px - t * dx, py - t * dy);
      if (d > worst) worst = d, at = k;
    }
    if (worst <= tolerance) continue;
    keep[at] = 1;
    if (at > a + 1) stretches.push_back({a, at});
    if (b > at + 1) stretches.push_back({at, b});
  }
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < n; ++k)
    if (keep[k]) kept.push_back(k);
  return kept;
}

}  // namespace

std::vector<std::size_t> PointsToDraw(const std::vector<double>& x, const std::vector<double>& y,
                                      double tolerance) {
  return Simplified(x, y, tolerance, 1 / Span(x), 1 / Span(y));
}

std::vector<std::size_t> PointsWithin(const std::vector<double>& x, const std::vector<double>& y, double tolerance) {
  return Simplified(x, y, tolerance, 1, 1);
}

std::vector<std::size_t> ColumnExtremes(const std::vector<double>& x, const std::vector<double>& y, int columns) {
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<std::size_t> kept;
  if (n <= 4 * static_cast<std::size_t>(std::max(columns, 1))) {
    for (std::size_t k = 0; k < n; ++k) kept.push_back(k);
    return kept;
  }
  double lo = INFINITY, hi = -INFINITY;
  for (std::size_t k = 0; k < n; ++k)
    if (std::isfinite(x[k])) lo = std::min(lo, x[k]), hi = std::max(hi, x[k]);
  const double width = hi > lo ? (hi - lo) / columns : 1.0;
  // The points of one column run on as long as x stays in it (a curve that
  // turns back in x starts a new run).
  std::size_t first = 0;
  auto flush = [&](std::size_t end) {  // the run [first, end)
    if (end <= first) return;
    std::size_t low = first, high = first;
    for (std::size_t k = first; k < end; ++k) {
      if (y[k] < y[low]) low = k;
      if (y[k] > y[high]) high = k;
    }
    for (std::size_t k : {first, std::min(low, high), std::max(low, high), end - 1})
      if (kept.empty() || kept.back() < k) kept.push_back(k);
  };
  long column = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const bool finite = std::isfinite(x[k]) && std::isfinite(y[k]);
    const long c = finite ? std::min<long>(columns - 1, static_cast<long>((x[k] - lo) / width)) : -2;
    if (k == 0 || c != column || !finite) {
      flush(k);
      first = k;
      column = c;
    }
    if (!finite) {
      flush(k + 1);
      first = k + 1;
      column = -1;
    }
  }
  flush(n);
  return kept;
}

}  // namespace rollcoater

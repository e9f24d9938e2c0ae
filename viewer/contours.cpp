#include "viewer/contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace rollcoater {
namespace {

// Where the level crosses the side from p (value fp) to q (value fq). The two
// cells that share a side compute it from the same end, so their lines meet exactly.
TPlanePoint Crossing(TPlanePoint p, double fp, TPlanePoint q, double fq, double level) {
  if (q.x < p.x || (q.x == p.x && q.y < p.y)) return Crossing(q, fq, p, fp, level);
  const long double t = (static_cast<long double>(level) - fp) / (static_cast<long double>(fq) - fp);
  return {static_cast<double>(p.x + t * (static_cast<long double>(q.x) - p.x)),
          static_cast<double>(p.y + t * (static_cast<long double>(q.y) - p.y))};
}

// The pieces of the line f = level inside one cell with corners c and values f.
void CellSegments(const TPlanePoint (&c)[4], const double (&f)[4], double level, std::vector<TSegment>& out) {
  int mask = 0;
  for (int k = 0; k < 4; ++k)
    if (f[k] >= level) mask |= 1 << k;
  if (mask == 0 || mask == 15) return;
  // Side s runs from corner s to corner s + 1.
  auto side = [&](int s) { return Crossing(c[s], f[s], c[(s + 1) % 4], f[(s + 1) % 4], level); };
  // Sides crossed: a side is crossed when its two corners lie on different sides of the level.
  int crossed[4];
  int n = 0;
  for (int s = 0; s < 4; ++s)
    if (((mask >> s) & 1) != ((mask >> ((s + 1) % 4)) & 1)) crossed[n++] = s;
  if (n == 2) {
    out.push_back({side(crossed[0]), side(crossed[1])});
    return;
  }
  // Saddle (corners 0 and 2 on one side, 1 and 3 on the other): four crossings.
  const double centre = (f[0] + f[1] + f[2] + f[3]) / 4;
  const bool centreAbove = centre >= level;
  const bool corner0Above = (mask & 1) != 0;
  if (centreAbove == corner0Above) {
    // Corners 0 and 2 are joined through the centre: cut off corners 1 and 3.
    out.push_back({side(0), side(1)});
    out.push_back({side(2), side(3)});
  } else {
    // Cut off corners 0 and 2.
    out.push_back({side(3), side(0)});
    out.push_back({side(1), side(2)});
  }
}

}  // namespace

std::vector<TSegment> ContourSegments(const TScalarGrid& g, double level) {
  return ContourSegments(g, std::vector<double>{level});
}

std::vector<TSegment> ContourSegments(const TScalarGrid& g, std::vector<double> levels) {
  std::vector<TSegment> out;
  const std::size_t nx = g.Xs.size(), ny = g.Ys.size();
  if (nx < 2 || ny < 2 || g.V.size() != nx * ny || levels.empty()) return out;
  std::sort(levels.begin(), levels.end());
  // The levels at or below each value, once per value: a cell whose corners
  // have as many is crossed by none (a value that is not a number has a count of its own).
  std::vector<std::uint32_t> count(g.V.size());
  for (std::size_t k = 0; k < g.V.size(); ++k)
    count[k] = std::isnan(g.V[k]) ? std::numeric_limits<std::uint32_t>::max()
                                  : static_cast<std::uint32_t>(std::upper_bound(levels.begin(), levels.end(), g.V[k]) - levels.begin());
  for (std::size_t i = 0; i + 1 < nx; ++i) {
    for (std::size_t j = 0; j + 1 < ny; ++j) {
      const std::uint32_t c0 = count[i * ny + j];
      if (c0 == count[(i + 1) * ny + j] && c0 == count[(i + 1) * ny + j + 1] && c0 == count[i * ny + j + 1]) continue;
      // Corners counter-clockwise from the lower left: 0 (i, j), 1 (i+1, j), 2 (i+1, j+1), 3 (i, j+1).
      const double f[4] = {g.At(i, j), g.At(i + 1, j), g.At(i + 1, j + 1), g.At(i, j + 1)};
      const auto [lo, hi] = std::minmax({f[0], f[1], f[2], f[3]});
      // Only levels in (lo, hi] cross the cell: at or below lo every corner counts as above.
      auto level = std::upper_bound(levels.begin(), levels.end(), lo);
      if (level == levels.end() || *level > hi) continue;  // most cells: no line passes
      const TPlanePoint c[4] = {{g.Xs[i], g.Ys[j]}, {g.Xs[i + 1], g.Ys[j]},
                                {g.Xs[i + 1], g.Ys[j + 1]}, {g.Xs[i], g.Ys[j + 1]}};
      for (; level != levels.end() && *level <= hi; ++level) CellSegments(c, f, *level, out);
    }
  }
  return out;
}

std::vector<std::vector<TPlanePoint>> JoinSegments(const std::vector<TSegment>& segments) {
  std::vector<std::vector<TPlanePoint>> lines;
  if (segments.empty()) return lines;
  double size = 0;
  for (const TSegment& s : segments)
    size = std::max({size, std::fabs(s.a.x), std::fabs(s.a.y), std::fabs(s.b.x), std::fabs(s.b.y)});
  const double q = std::max(size, 1e-300) * 1e-9;
  using TKey = std::pair<long long, long long>;
  const auto key = [q](const TPlanePoint& p) {
    return TKey{std::llround(p.x / q), std::llround(p.y / q)};
  };
  // Each end point, with the segments that meet there.
  std::map<TKey, std::vector<std::size_t>> ends;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    ends[key(segments[i].a)].push_back(i);
    ends[key(segments[i].b)].push_back(i);
  }
  std::vector<bool> used(segments.size(), false);
  // From `p`, along unused segments, appending the far ends.
  const auto walk = [&](TPlanePoint p, std::vector<TPlanePoint>& line) {
    for (;;) {
      std::size_t next = segments.size();
      for (std::size_t i : ends[key(p)])
        if (!used[i]) {
          next = i;
          break;
        }
      if (next == segments.size()) return;
      used[next] = true;
      const TSegment& s = segments[next];
      p = key(s.a) == key(p) ? s.b : s.a;
      line.push_back(p);
    }
  };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<TPlanePoint> forward{segments[i].a, segments[i].b}, backward;
    walk(segments[i].b, forward);
    walk(segments[i].a, backward);
    std::vector<TPlanePoint> line(backward.rbegin(), backward.rend());
    line.insert(line.end(), forward.begin(), forward.end());
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace rollcoater

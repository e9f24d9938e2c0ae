#include "viewer/label_placer.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {
namespace {

// Clips the segment from (ax, ay) to (bx, by) to the box (Liang-Barsky);
// false when no part of it lies in the box.
bool Clip(double& ax, double& ay, double& bx, double& by, const TBox& box) {
  const double dx = bx - ax, dy = by - ay;
  double t0 = 0, t1 = 1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {ax - box.Left, box.Right() - ax, ay - box.Top, box.Bottom() - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this edge, outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  bx = ax + t1 * dx, by = ay + t1 * dy;
  ax = ax + t0 * dx, ay = ay + t0 * dy;
  return true;
}

// The segment from a to b passes through the box.
bool SegmentMeets(double ax, double ay, double bx, double by, const TBox& box) {
  return Clip(ax, ay, bx, by, box);
}

struct TLeader {
  double ax, ay, bx, by;
};

}  // namespace

bool TBox::Intersects(const TBox& o) const {
  return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
}

bool TBox::Inside(const TBox& o) const {
  return Left >= o.Left && Top >= o.Top && Right() <= o.Right() && Bottom() <= o.Bottom();
}

TCurveCells::TCurveCells(const TBox& plot, double cell)
    : plot_(plot),
      cell_(cell),
      columns_(std::max(1, static_cast<int>(std::ceil(plot.Width / cell)))),
      rows_(std::max(1, static_cast<int>(std::ceil(plot.Height / cell)))) {}

void TCurveCells::Add(const std::vector<std::pair<double, double>>& points) {
  indexed_ = false;
  // Cells a little wider than exact, so that rounding loses none; the test
  // against the segment itself is exact.
  const double slack = 1e-9 * cell_;
  auto column = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - plot_.Left) / cell_)), 0, columns_ - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - plot_.Top) / cell_)), 0, rows_ - 1); };
  for (std::size_t k = 0; k < points.size(); ++k) {
    auto [ax, ay] = points[k > 0 ? k - 1 : 0];
    auto [bx, by] = points[k];
    // The part of the segment on the plot (the first point alone a segment of its own).
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) ||
        !Clip(ax, ay, bx, by, plot_))
      continue;
    const auto index = static_cast<std::uint32_t>(segments_.size());
    segments_.push_back({ax, ay, bx, by});
    if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
    // Column by column along the segment, the rows its piece there spans.
    const int i0 = column(ax - slack), i1 = column(bx + slack);
    for (int i = i0; i <= i1; ++i) {
      double y0 = ay, y1 = by;
      if (bx > ax) {
        const double left = std::max(ax, plot_.Left + i * cell_), right = std::min(bx, plot_.Left + (i + 1) * cell_);
        y0 = ay + (by - ay) * ((left - ax) / (bx - ax));
        y1 = ay + (by - ay) * ((right - ax) / (bx - ax));
      }
      const int j0 = row(std::min(y0, y1) - slack), j1 = row(std::max(y0, y1) + slack);
      for (int j = j0; j <= j1; ++j)
        through_.push_back({static_cast<std::uint32_t>(j * columns_ + i), index});
    }
  }
}

// The segments of each cell side by side, in a count and a running sum over the cells.
void TCurveCells::Index() const {
  start_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
  for (const auto& [cell, segment] : through_) ++start_[cell + 1];
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  in_.resize(through_.size());
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (const auto& [cell, segment] : through_) in_[next[cell]++] = segment;
  indexed_ = true;
}

bool TCurveCells::Crosses(const TBox& b) const {
  if (!indexed_) Index();
  const int i0 = std::max(0, static_cast<int>(std::floor((b.Left - plot_.Left) / cell_)));
  const int i1 = std::min(columns_ - 1, static_cast<int>(std::floor((b.Right() - plot_.Left) / cell_)));
  const int j0 = std::max(0, static_cast<int>(std::floor((b.Top - plot_.Top) / cell_)));
  const int j1 = std::min(rows_ - 1, static_cast<int>(std::floor((b.Bottom() - plot_.Top) / cell_)));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const std::size_t c = static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i);
      for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
        const TSegment& s = segments_[in_[k]];
        if (SegmentMeets(s.ax, s.ay, s.bx, s.by, b)) return true;
      }
    }
  return false;
}

TLeaderLine LeaderLine(double x, double y, const TBox& label, double markSize) {
  const double nx = std::clamp(x, label.Left, label.Right()), ny = std::clamp(y, label.Top, label.Bottom());
  return {x, y, nx, ny, std::hypot(nx - x, ny - y) > markSize + 4};
}

std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& plot,
                                             double markSize, const TCurveCells* curves, bool clearOnly) {
  std::vector<TBox> taken;
  for (const TLabelRequest& l : labels)
    taken.push_back({l.X - markSize / 2, l.Y - markSize / 2, markSize, markSize});
  std::vector<std::optional<TBox>> placed;
  std::vector<TBox> boxes;        // the labels placed
  std::vector<TLeader> leaders;  // their lines to far marks
  const double gap = markSize / 2 + 2;
  for (const TLabelRequest& l : labels) {
    std::optional<TBox> chosen;
    const double h = l.Height;
    // Rings of places around the point, each farther out by a line of text;
    // first clear of the curves and the lines to labels (the text, then its
    // short form), then clear of those lines only, then over both.
    const int passes = clearOnly ? 1 : 3;
    for (int attempt = 0; attempt < passes * 2 && !chosen; ++attempt) {
      const int pass = (curves ? 0 : 1) + attempt / 2;
      const double w = attempt % 2 == 0 ? l.Width : l.ShortWidth;
      if (pass >= 3 || w <= 0 || (attempt % 2 == 1 && pass > (curves ? 0 : 1))) continue;
      for (int ring = 0; ring < 8 && !chosen; ++ring) {
        const double d = gap + ring * h;
        const TBox places[] = {
            {l.X + d, l.Y - d - h, w, h},      // right, above
            {l.X - d - w, l.Y - d - h, w, h},  // left, above
            {l.X + d, l.Y + d, w, h},          // right, below
            {l.X - d - w, l.Y + d, w, h},      // left, below
            {l.X - w / 2, l.Y - d - h, w, h},  // above
            {l.X - w / 2, l.Y + d, w, h},      // below
            {l.X + d, l.Y - h / 2, w, h},      // right
            {l.X - d - w, l.Y - h / 2, w, h},  // left
        };
        for (const TBox& b : places) {
          if (!b.Inside(plot)) continue;
          if (std::any_of(taken.begin(), taken.end(), [&](const TBox& t) { return b.Intersects(t); })) continue;
          if (pass == 0 && curves->Crosses(b)) continue;
          if (pass < 2) {
            // Clear of the lines to other labels, and its own line clear of other labels.
            const TLeaderLine own = LeaderLine(l.X, l.Y, b, markSize);
            if (std::any_of(leaders.begin(), leaders.end(),
                            [&](const TLeader& o) { return SegmentMeets(o.ax, o.ay, o.bx, o.by, b); }) ||
                (own.Shown && std::any_of(boxes.begin(), boxes.end(), [&](const TBox& o) {
                   return SegmentMeets(own.FromX, own.FromY, own.ToX, own.ToY, o);
                 })))
              continue;
          }
          chosen = b;
          break;
        }
      }
    }
    if (chosen) {
      taken.push_back(*chosen);
      boxes.push_back(*chosen);
      if (const TLeaderLine line = LeaderLine(l.X, l.Y, *chosen, markSize); line.Shown)
        leaders.push_back({line.FromX, line.FromY, line.ToX, line.ToY});
    }
    placed.push_back(chosen);
  }
  return placed;
}

bool WorthMarking(double value, double largestMagnitude, double roundOff) {
  return std::isfinite(value) && std::fabs(value) > roundOff * largestMagnitude;
}

}  // namespace rollcoater

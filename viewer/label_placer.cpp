#include "viewer/label_placer.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {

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
      rows_(std::max(1, static_cast<int>(std::ceil(plot.Height / cell)))),
      taken_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void TCurveCells::Mark(double x, double y) {
  const double i = std::floor((x - plot_.Left) / cell_), j = std::floor((y - plot_.Top) / cell_);
  if (i >= 0 && j >= 0 && i < columns_ && j < rows_)
    taken_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i)] = 1;
}

void TCurveCells::Add(const std::vector<std::pair<double, double>>& points) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto [x1, y1] = points[k];
    if (!std::isfinite(x1) || !std::isfinite(y1)) continue;
    Mark(x1, y1);
    if (k == 0) continue;
    const auto [x0, y0] = points[k - 1];
    if (!std::isfinite(x0) || !std::isfinite(y0)) continue;
    // Steps of half a cell along the segment, as many as it needs (a segment
    // far off the plot is clipped to it first: no more steps than the plot has cells).
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double steps = std::min(std::ceil(2 * length / cell_), 4.0 * (columns_ + rows_));
    for (int s = 1; s < steps; ++s) Mark(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps);
  }
}

bool TCurveCells::Crosses(const TBox& b) const {
  const int i0 = std::max(0, static_cast<int>(std::floor((b.Left - plot_.Left) / cell_)));
  const int i1 = std::min(columns_ - 1, static_cast<int>(std::floor((b.Right() - plot_.Left) / cell_)));
  const int j0 = std::max(0, static_cast<int>(std::floor((b.Top - plot_.Top) / cell_)));
  const int j1 = std::min(rows_ - 1, static_cast<int>(std::floor((b.Bottom() - plot_.Top) / cell_)));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      if (taken_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i)])
        return true;
  return false;
}

namespace {

// The segment from a to b passes through the box (tested every unit of its length).
bool SegmentMeets(double ax, double ay, double bx, double by, const TBox& box) {
  const double steps = std::ceil(std::hypot(bx - ax, by - ay));
  for (double s = 0; s <= steps; ++s) {
    const double t = steps > 0 ? s / steps : 0, x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
    if (x >= box.Left && x <= box.Right() && y >= box.Top && y <= box.Bottom()) return true;
  }
  return false;
}

struct TLeader {
  double ax, ay, bx, by;
};

}  // namespace

TLeaderLine LeaderLine(double x, double y, const TBox& label, double markSize) {
  const double nx = std::clamp(x, label.Left, label.Right()), ny = std::clamp(y, label.Top, label.Bottom());
  return {x, y, nx, ny, std::hypot(nx - x, ny - y) > markSize + 4};
}

std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& plot,
                                             double markSize, const TCurveCells* curves) {
  std::vector<TBox> taken;
  for (const TLabelRequest& l : labels)
    taken.push_back({l.X - markSize / 2, l.Y - markSize / 2, markSize, markSize});
  std::vector<std::optional<TBox>> placed;
  std::vector<TBox> boxes;        // the labels placed
  std::vector<TLeader> leaders;  // their lines to far marks
  const double gap = markSize / 2 + 2;
  for (const TLabelRequest& l : labels) {
    std::optional<TBox> chosen;
    const double w = l.Width, h = l.Height;
    // Rings of places around the point, each farther out by a line of text;
    // first clear of the curves and the lines to labels, then clear of those
    // lines only, then over both.
    for (int pass = curves ? 0 : 1; pass < 3 && !chosen; ++pass) {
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

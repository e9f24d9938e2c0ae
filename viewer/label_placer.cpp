#include "viewer/label_placer.h"

#include <cmath>

namespace rollcoater {

bool TBox::Intersects(const TBox& o) const {
  return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
}

bool TBox::Inside(const TBox& o) const {
  return Left >= o.Left && Top >= o.Top && Right() <= o.Right() && Bottom() <= o.Bottom();
}

std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& plot,
                                             double markSize) {
  std::vector<TBox> taken;
  for (const TLabelRequest& l : labels)
    taken.push_back({l.X - markSize / 2, l.Y - markSize / 2, markSize, markSize});
  std::vector<std::optional<TBox>> placed;
  const double gap = markSize / 2 + 2;
  for (const TLabelRequest& l : labels) {
    std::optional<TBox> chosen;
    const double w = l.Width, h = l.Height;
    // Rings of places around the point, each farther out by a line of text.
    for (int ring = 0; ring < 8 && !chosen; ++ring) {
      const double d = gap + ring * h;
      const TBox places[] = {
          {l.X + d, l.Y - d - h, w, h},           // right, above
          {l.X - d - w, l.Y - d - h, w, h},       // left, above
          {l.X + d, l.Y + d, w, h},               // right, below
          {l.X - d - w, l.Y + d, w, h},           // left, below
          {l.X - w / 2, l.Y - d - h, w, h},       // above
          {l.X - w / 2, l.Y + d, w, h},           // below
          {l.X + d, l.Y - h / 2, w, h},           // right
          {l.X - d - w, l.Y - h / 2, w, h},       // left
      };
      for (const TBox& b : places) {
        if (!b.Inside(plot)) continue;
        bool clear = true;
        for (const TBox& t : taken) clear = clear && !b.Intersects(t);
        if (clear) {
          chosen = b;
          break;
        }
      }
    }
    if (chosen) taken.push_back(*chosen);
    placed.push_back(chosen);
  }
  return placed;
}

bool WorthMarking(double value, double largestMagnitude, double roundOff) {
  return std::isfinite(value) && std::fabs(value) > roundOff * largestMagnitude;
}

}  // namespace rollcoater

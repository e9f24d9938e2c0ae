// Labels of marked points: none over another, over a mark or off the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/results_reader.h"
#include "viewer/label_placer.h"

namespace rollcoater {
namespace {

void ExpectApartAndInside(const std::vector<std::optional<TBox>>& placed, const std::vector<TLabelRequest>& asked,
                          const TBox& plot, double mark) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!placed[i]) continue;
    EXPECT_TRUE(placed[i]->Inside(plot)) << i;
    for (std::size_t j = 0; j < placed.size(); ++j) {
      const TBox m{asked[j].X - mark / 2, asked[j].Y - mark / 2, mark, mark};
      EXPECT_FALSE(placed[i]->Intersects(m)) << i << " over the mark of " << j;
      if (j > i && placed[j]) {
        EXPECT_FALSE(placed[i]->Intersects(*placed[j])) << i << " and " << j;
      }
    }
  }
}

TEST(LabelPlacer, PointsInACornerOrCloseTogetherKeepTheirLabelsApart) {
  const TBox plot{0, 0, 400, 200};
  // Two extremes close together at the right edge, one in the top left corner,
  // one on the bottom edge.
  const std::vector<TLabelRequest> asked = {
      {395, 5, 110, 14}, {390, 12, 110, 14}, {2, 2, 90, 14}, {200, 199, 120, 14}};
  const auto placed = PlaceLabels(asked, plot, 9);
  for (const auto& p : placed) EXPECT_TRUE(p.has_value());
  ExpectApartAndInside(placed, asked, plot, 9);
}

TEST(LabelPlacer, ALabelWithNoRoomIsLeftOut) {
  const TBox plot{0, 0, 100, 50};
  const auto placed = PlaceLabels({{50, 20, 90, 14}, {50, 20, 200, 14}}, plot, 9);
  EXPECT_TRUE(placed[0].has_value());
  EXPECT_FALSE(placed[1].has_value());  // wider than the plot
}

TEST(LabelPlacer, LabelsKeepOffCurvesAndLinesToOtherLabelsWhereThereIsRoom) {
  const TBox plot{0, 0, 400, 200};
  // Two marks in a band of curves, more curves to their upper left: the
  // first label goes above the band to the right; the second's clear places
  // above have their line to it through the first label, so it goes below.
  TCurveCells curves(plot, 3);
  for (double y = 85; y <= 140; y += 2) curves.Add({{150, y}, {260, y}});
  for (double x = 100; x <= 195; x += 2) curves.Add({{x, 40}, {x, 85}});
  const std::vector<TLabelRequest> asked = {{200, 100, 80, 14}, {215, 100, 80, 14}};
  const auto placed = PlaceLabels(asked, plot, 9, &curves);
  ASSERT_TRUE(placed[0] && placed[1]);
  ExpectApartAndInside(placed, asked, plot, 9);
  for (const auto& p : placed) EXPECT_FALSE(curves.Crosses(*p));
  // Each label's line to its mark passes clear of the other label.
  for (int i = 0; i < 2; ++i) {
    const TLeaderLine line = LeaderLine(asked[i].X, asked[i].Y, *placed[i], 9);
    ASSERT_TRUE(line.Shown) << i;
    const TBox& other = *placed[1 - i];
    for (int s = 0; s <= 100; ++s) {
      const double x = line.FromX + (line.ToX - line.FromX) * s / 100, y = line.FromY + (line.ToY - line.FromY) * s / 100;
      EXPECT_FALSE(x > other.Left && x < other.Right() && y > other.Top && y < other.Bottom()) << i << " at " << s;
    }
  }
  // With the whole plot under curves a label still goes where no label is.
  TCurveCells everywhere(plot, 3);
  for (double y = 0; y <= 200; y += 2) everywhere.Add({{-1e5, y}, {1e5, y}});
  EXPECT_TRUE(everywhere.Crosses({390, 190, 5, 5}));  // clipped to the plot, every cell taken
  const auto crowded = PlaceLabels(asked, plot, 9, &everywhere);
  EXPECT_TRUE(crowded[0] && crowded[1]);
  ExpectApartAndInside(crowded, asked, plot, 9);
}

// A curve is found in every box it passes through and in no other, whatever
// cells its segments run across: checked against points along each segment
// a hundredth of a unit apart, the test's own geometry.
TEST(LabelPlacer, CurvesAreFoundInEveryBoxTheyPassThrough) {
  const TBox plot{10, 20, 120, 90};
  struct TCase {
    const char* what;
    std::vector<std::pair<double, double>> points;
  };
  const TCase cases[] = {
      {"long diagonal", {{12, 22}, {128, 108}}},
      {"steep", {{60, 21}, {63, 109}}},
      {"shallow", {{11, 70}, {129, 73}}},
      {"vertical on a cell edge", {{40, 25}, {40, 100}}},
      {"horizontal on a cell edge", {{15, 50}, {120, 50}}},
      {"backwards, in and out of the plot", {{200, 0}, {70, 65}, {-50, 130}}},
      {"one point", {{77.5, 44.25}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TCurveCells curves(plot, 4);
    curves.Add(c.points);
    // The points of the curve on the plot.
    std::vector<std::pair<double, double>> along;
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      const auto [ax, ay] = c.points[k > 0 ? k - 1 : 0];
      const auto [bx, by] = c.points[k];
      const int steps = std::max(1, static_cast<int>(std::hypot(bx - ax, by - ay) * 100));
      for (int i = 0; i <= steps; ++i) {
        const double x = ax + (bx - ax) * i / steps, y = ay + (by - ay) * i / steps;
        if (x >= plot.Left && x <= plot.Right() && y >= plot.Top && y <= plot.Bottom()) along.push_back({x, y});
      }
    }
    // Boxes of 1.5 by 2.5 units all over the plot; those the points come within 0.01 of undecided.
    for (double left = plot.Left; left + 1.5 <= plot.Right(); left += 2.25)
      for (double top = plot.Top; top + 2.5 <= plot.Bottom(); top += 2.75) {
        const TBox b{left, top, 1.5, 2.5};
        auto near = [&](double grow) {
          return std::any_of(along.begin(), along.end(), [&](const std::pair<double, double>& p) {
            return p.first > b.Left - grow && p.first < b.Right() + grow && p.second > b.Top - grow &&
                   p.second < b.Bottom() + grow;
          });
        };
        if (near(-0.01)) {
          EXPECT_TRUE(curves.Crosses(b)) << left << ", " << top;
        } else if (!near(0.01)) {
          EXPECT_FALSE(curves.Crosses(b)) << left << ", " << top;
        }
      }
  }
}

TEST(LabelPlacer, TheDefaultFilesFourExtremesAllFit) {
  // Pmax, Pmin, H0 and H1 of the default file, drawn into a plot of a small
  // chart the way the viewer scales them.
  const TResultsData r = ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT);
  const TBox plot{40, 30, 260, 150};
  double pmax = 0, pmin = 0, xmax = 0, xmin = 0;
  for (std::size_t k = 0; k < r.Rows(); ++k) {
    if (r.P[k] > pmax) pmax = r.P[k], xmax = r.X[k];
    if (r.P[k] < pmin) pmin = r.P[k], xmin = r.X[k];
  }
  const double x0 = r.X.front(), x1 = r.X.back(), hmax = r.H.front();
  auto at = [&](double x, double v, double top) {
    return std::pair{plot.Left + (x - x0) / (x1 - x0) * plot.Width, plot.Bottom() - v / top * plot.Height};
  };
  const auto [a, b] = at(xmax, pmax, pmax * 1.05);
  const auto [c, d] = at(xmin, pmin, pmax * 1.05);
  const auto [e, f] = at(0, r.Inputs.H0, hmax);
  const auto [g, h] = at(x1, r.H.back(), hmax);
  const std::vector<TLabelRequest> asked = {
      {a, b, 96, 13}, {c, d, 110, 13}, {e, f, 100, 13}, {g, h, 100, 13}};
  const auto placed = PlaceLabels(asked, plot, 9);
  for (const auto& p : placed) EXPECT_TRUE(p.has_value());
  ExpectApartAndInside(placed, asked, plot, 9);
  // Its Pmin, -2.9e-7 Pa against 28.8 Pa, is round-off and gets no mark.
  EXPECT_TRUE(WorthMarking(pmax, pmax));
  EXPECT_FALSE(WorthMarking(pmin, pmax));
  EXPECT_TRUE(WorthMarking(-0.5, pmax));
}

}  // namespace
}  // namespace rollcoater

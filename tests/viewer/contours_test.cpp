// Contour lines of fields whose contours are known.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "viewer/contours.h"

namespace rollcoater {
namespace {

template <class F> TScalarGrid Sampled(double x0, double x1, int nx, double y0, double y1, int ny, F f) {
  TScalarGrid g;
  for (int i = 0; i <= nx; ++i) g.Xs.push_back(x0 + (x1 - x0) * i / nx);
  for (int j = 0; j <= ny; ++j) g.Ys.push_back(y0 + (y1 - y0) * j / ny);
  for (double x : g.Xs)
    for (double y : g.Ys) g.V.push_back(f(x, y));
  return g;
}

double Length(const std::vector<TSegment>& s) {
  double sum = 0;
  for (const TSegment& t : s) sum += std::hypot(t.b.x - t.a.x, t.b.y - t.a.y);
  return sum;
}

// How many segment ends sit on each point: 2 everywhere on a closed line.
std::map<std::pair<double, double>, int> EndCounts(const std::vector<TSegment>& s) {
  std::map<std::pair<double, double>, int> n;
  for (const TSegment& t : s) {
    ++n[{t.a.x, t.a.y}];
    ++n[{t.b.x, t.b.y}];
  }
  return n;
}

TEST(Contours, StraightLinesOfALinearField) {
  // 2x + 3y = level on [0, 10] x [0, 5], cells of unequal sides.
  const TScalarGrid g = Sampled(0, 10, 20, 0, 5, 7, [](double x, double y) { return 2 * x + 3 * y; });
  struct TCase {
    double level;
    double length;  // of the line inside the rectangle
  };
  for (const TCase& c : {TCase{7, std::hypot(3.5, 7.0 / 3)}, TCase{20, std::hypot(7.5, 5)},
                         TCase{30, std::hypot(2.5, 5.0 / 3)}, TCase{0.5, std::hypot(0.25, 0.5 / 3)}}) {
    SCOPED_TRACE(c.level);
    const auto s = ContourSegments(g, c.level);
    ASSERT_FALSE(s.empty());
    for (const TSegment& t : s)
      for (TPlanePoint p : {t.a, t.b}) EXPECT_NEAR(2 * p.x + 3 * p.y, c.level, 1e-12);
    EXPECT_NEAR(Length(s), c.length, 1e-9);
  }
  EXPECT_TRUE(ContourSegments(g, -1).empty());
  EXPECT_TRUE(ContourSegments(g, 36).empty());
}

TEST(Contours, ALevelOnGridPointsIsDrawnOnce) {
  // x = 2 runs along a column of grid points: one line, not two.
  const TScalarGrid g = Sampled(0, 4, 8, 0, 3, 6, [](double x, double) { return x; });
  const auto s = ContourSegments(g, 2.0);
  for (const TSegment& t : s) {
    EXPECT_EQ(t.a.x, 2.0);
    EXPECT_EQ(t.b.x, 2.0);
  }
  EXPECT_NEAR(Length(s), 3.0, 1e-12);
}

TEST(Contours, ACircleIsClosedAndRound) {
  const TScalarGrid g = Sampled(-2, 2, 80, -2, 2, 80, [](double x, double y) { return x * x + y * y; });
  const auto s = ContourSegments(g, 1.0);
  for (const TSegment& t : s)
    for (TPlanePoint p : {t.a, t.b}) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-3);
  EXPECT_NEAR(Length(s), 2 * std::numbers::pi, 2e-3);
  for (const auto& [point, count] : EndCounts(s)) EXPECT_EQ(count, 2) << point.first << ", " << point.second;
}

TEST(Contours, SaddleCellsFollowTheirCentre) {
  // One cell with corners +1, -1, +1, -1 (counter-clockwise from the lower left).
  TScalarGrid g;
  g.Xs = {0, 1};
  g.Ys = {0, 1};
  auto cut = [&](double lowerLeft, double lowerRight, double upperRight, double upperLeft, double level) {
    g.V = {lowerLeft, upperLeft, lowerRight, upperRight};  // V[i * 2 + j]
    return ContourSegments(g, level);
  };
  // Centre 0 is above the level -0.5 like corners 0 and 2: they join, corners 1 and 3 are cut off.
  auto s = cut(1, -1, 1, -1, -0.5);
  ASSERT_EQ(s.size(), 2u);
  for (const TSegment& t : s) {
    const double cx = (t.a.x + t.b.x) / 2, cy = (t.a.y + t.b.y) / 2;
    EXPECT_TRUE((cx > 0.5 && cy < 0.5) || (cx < 0.5 && cy > 0.5)) << cx << ", " << cy;
  }
  // Centre 0 below the level 0.5: corners 0 and 2 are cut off.
  s = cut(1, -1, 1, -1, 0.5);
  ASSERT_EQ(s.size(), 2u);
  for (const TSegment& t : s) {
    const double cx = (t.a.x + t.b.x) / 2, cy = (t.a.y + t.b.y) / 2;
    EXPECT_TRUE((cx < 0.5 && cy < 0.5) || (cx > 0.5 && cy > 0.5)) << cx << ", " << cy;
  }
}

TEST(Contours, TooSmallOrMismatchedGridsGiveNothing) {
  TScalarGrid g;
  g.Xs = {0};
  g.Ys = {0, 1};
  g.V = {0, 1};
  EXPECT_TRUE(ContourSegments(g, 0.5).empty());
  g.Xs = {0, 1};
  EXPECT_TRUE(ContourSegments(g, 0.5).empty());  // 2 values for 4 points
}

TEST(Contours, PiecesJoinIntoLinesSoThatDashesRunAlongThem) {
  // A circle's contour on a fine grid: many pieces, in cell order, one closed line.
  TScalarGrid g;
  for (int i = 0; i <= 40; ++i) g.Xs.push_back(i / 20.0 - 1), g.Ys.push_back(i / 20.0 - 1);
  for (double x : g.Xs)
    for (double y : g.Ys) g.V.push_back(x * x + y * y);
  const auto pieces = ContourSegments(g, 0.55);
  ASSERT_GT(pieces.size(), 20u);
  const auto lines = JoinSegments(pieces);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), pieces.size() + 1);
  EXPECT_DOUBLE_EQ(lines[0].front().x, lines[0].back().x);
  EXPECT_DOUBLE_EQ(lines[0].front().y, lines[0].back().y);
  // Two pieces apart stay two lines; a piece given backwards joins all the same.
  const std::vector<TSegment> apart = {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}, {{2, 0}, {1, 0}}};
  const auto two = JoinSegments(apart);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].size(), 3u);
  EXPECT_TRUE(JoinSegments({}).empty());
}

}  // namespace
}  // namespace rollcoater

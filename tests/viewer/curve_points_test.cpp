// The points a chart draws of a curve: few, and none of the dropped ones farther
// than the tolerance from the line drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "report/results_reader.h"
#include "model/inputs.h"
#include "viewer/curve_points.h"
#include "viewer/live_case.h"

namespace rollcoater {
namespace {

// The largest distance of a dropped point from the segment between the kept
// points around it, with x and y scaled by their spans.
double WorstDeparture(const std::vector<double>& x, const std::vector<double>& y, const std::vector<std::size_t>& kept) {
  const auto span = [](const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi > *lo ? *hi - *lo : 1.0;
  };
  const double sx = span(x), sy = span(y);
  double worst = 0;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i)
    for (std::size_t k = kept[i] + 1; k < kept[i + 1]; ++k) {
      const double ax = x[kept[i]] / sx, ay = y[kept[i]] / sy;
      const double bx = x[kept[i + 1]] / sx - ax, by = y[kept[i + 1]] / sy - ay;
      const double px = x[k] / sx - ax, py = y[k] / sy - ay;
      worst = std::max(worst, std::fabs(px * by - py * bx) / std::hypot(bx, by));
    }
  return worst;
}

TEST(PointsToDraw, TheDefaultCaseWithinTheToleranceFromFewerPoints) {
  // The file (three digits, whose steps stay) and the viewer's own solution
  // of the same case (every digit).
  const TResultsData file = ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT);
  const auto grid = NewSolutionGrid();
  const TLiveResult live = ComputeLiveCase(DefaultInputs(), *grid);
  ASSERT_TRUE(live.Complete());
  for (const auto& [r, most] : {std::pair{&file, 0.5}, std::pair{live.Data.get(), 0.35}}) {
    for (const std::vector<double>* y : {&r->P, &r->DP, &r->H}) {
      const std::vector<std::size_t> kept = PointsToDraw(r->X, *y);
      ASSERT_GE(kept.size(), 2u);
      EXPECT_EQ(kept.front(), 0u);
      EXPECT_EQ(kept.back(), r->Rows() - 1);
      EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
      EXPECT_LE(WorstDeparture(r->X, *y, kept), 1e-4);
      EXPECT_LT(static_cast<double>(kept.size()), most * static_cast<double>(r->Rows())) << "of " << r->Rows();
    }
  }
}

TEST(PointsToDraw, StraightLinesShortAndGapsKept) {
  EXPECT_EQ(PointsToDraw({0, 1, 2, 3}, {0, 2, 4, 6}), (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(PointsToDraw({0, 1, 2, 3}, {5, 5, 5, 5}), (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(PointsToDraw({0}, {1}), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(PointsToDraw({}, {}).empty());
  // A point that is not a number breaks the line; its neighbours stay.
  EXPECT_EQ(PointsToDraw({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, NAN, 4, 5, 6}),
            (std::vector<std::size_t>{0, 2, 3, 4, 6}));
}

}  // namespace
}  // namespace rollcoater

// The backward pressure march and the film-split search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/film_split.h"
#include "model/gap.h"
#include "model/run_error.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

TEST(MarchPressure, DefaultFirstTrial) {
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  ASSERT_EQ(MarchPressure(c, *g, 0.6), TMarchResult::Marched);
  ASSERT_EQ(g->N, 460);
  EXPECT_EQ(g->X[460], 0.6);
  EXPECT_NEAR(g->X[0], -4.0, 1e-12);
  EXPECT_EQ(g->H1, GapHeight(c, 0.6));
  EXPECT_EQ(g->P[460], 0.0);
  // From the film split the pressure rises while the gap is below H1 and
  // falls again upstream where the gap exceeds it.
  const auto peak = std::max_element(g->P, g->P + 461) - g->P;
  for (int k = 1; k <= 460; ++k) {
    if (k <= peak) {
      EXPECT_GE(g->H[k - 1], g->H1 * (1 - 1e-12)) << k;
      EXPECT_LE(g->P[k - 1], g->P[k]) << k;
    } else {
      EXPECT_LE(g->H[k], g->H1) << k;
      EXPECT_GE(g->P[k - 1], g->P[k]) << k;
    }
  }
  EXPECT_GT(g->P[peak], 10.0);
}

TEST(MarchPressure, EachStepAddsTheGradientAtItsDownstreamEnd) {
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  MarchPressure(c, *g, 0.6);
  for (int k = 1; k <= g->N; ++k) {
    const double expected = g->P[k] - 0.01 * PressureGradientAt(c, g->H1, g->H[k]);
    EXPECT_NEAR(g->P[k - 1], expected, 1e-9 * (std::fabs(expected) + 1)) << k;
  }
}

TEST(MarchPressure, AgreesWithAFineQuadratureOfTheSameGradient) {
  // The march is a one-sided Riemann sum of dP/dx with step 0.01: its error is
  // at most h times the total variation of dP/dx over the interval.
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  MarchPressure(c, *g, 0.6);
  const int fine = 200;  // sub-steps per grid interval
  double integral = 0, variation = 0;
  double previous = PressureGradientAt(c, g->H1, GapHeight(c, g->X[g->N]));
  for (int k = g->N; k >= 1; --k) {
    for (int s = 1; s <= fine; ++s) {
      const double x = g->X[k] - 0.01 * s / fine;
      const double d = PressureGradientAt(c, g->H1, GapHeight(c, x));
      integral += 0.5 * (previous + d) * (0.01 / fine);
      variation += std::fabs(d - previous);
      previous = d;
    }
    const double quadrature = -integral;  // P(x) = -integral of dP/dx from x to X1
    EXPECT_NEAR(g->P[k - 1], quadrature, 0.01 * variation + 1e-6) << k;
  }
}

TEST(MarchPressure, UnusableGridSizes) {
  TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  g->N = 77;
  EXPECT_EQ(MarchPressure(c, *g, -3.996), TMarchResult::TooFewPoints);  // N = 0
  EXPECT_EQ(MarchPressure(c, *g, -4.5), TMarchResult::TooFewPoints);    // upstream of X2
  c.R1 = c.R2 = 100;
  c.X2 = -59.4;
  EXPECT_EQ(MarchPressure(c, *g, 0.6), TMarchResult::Marched);  // N = 6000 exactly fits
  EXPECT_EQ(g->N, 6000);
  c.X2 = -59.42;
  EXPECT_EQ(MarchPressure(c, *g, 0.6), TMarchResult::TooManyPoints);
  EXPECT_EQ(g->N, 6000);  // untouched
}

TEST(MarchPressure, GridSizeRoundsHalvesToEven) {
  TCoaterCase c = DefaultCase();
  c.X2 = -0.005;  // (X1 - X2)/0.01 with X1 = 0.02 is 2.5 up to rounding
  auto g = NewGrid();
  const long double q = (0.02L - c.X2) / 0.01L;
  MarchPressure(c, *g, 0.02);
  EXPECT_EQ(g->N, static_cast<int>(std::nearbyint(q)));
}

// The final grid of a search: the pressure is zero at the film split and
// changes sign in the interval next to the inlet, which lies within half a
// step of X2.
void ExpectFinalGrid(const TCoaterCase& c, const TSolutionGrid& g) {
  EXPECT_EQ(g.P[g.N], 0.0);
  EXPECT_TRUE((g.P[0] <= 0 && g.P[1] > 0) || g.P[0] == 0) << g.P[0] << " " << g.P[1];
  EXPECT_LE(std::fabs(g.X[0] - c.X2), 0.005 + 1e-12);
  EXPECT_EQ(g.X[g.N], g.X1);
  for (int k = 1; k <= g.N; ++k) ASSERT_LT(g.X[k - 1], g.X[k]);
}

TEST(FindFilmSplit, DefaultCase) {
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  int trials = 0;
  ASSERT_EQ(FindFilmSplit(c, *g, &trials), TSearchResult::SplitFound);
  ExpectFinalGrid(c, *g);
  EXPECT_GT(g->X1, 0.5);
  EXPECT_LT(g->X1, 0.6);
  EXPECT_GT(g->N, 400);
  EXPECT_LT(trials, 50);
}

TEST(FindFilmSplit, StepsUpstreamByATenthUntilTheSignChanges) {
  // Replays the search's bracketing phase from its first trials.
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  std::vector<double> positive;
  double X1 = 0.6;
  for (int i = 0; i < 10; ++i) {
    MarchPressure(c, *g, X1);
    if (g->P[0] <= 0) break;
    positive.push_back(X1);
    X1 = static_cast<double>(X1 - 0.1L);
  }
  ASSERT_FALSE(positive.empty());
  EXPECT_EQ(positive.front(), 0.6);
  EXPECT_LT(g->P[0], 0);  // the bracket closes
}

TEST(FindFilmSplit, OtherCasesMeetTheStopTest) {
  struct Row {
    double R1, R2, U1, U2, X2;
  } rows[] = {{10, 5, 50, -10, -1.0}, {10, 5, 50, -49, -4.0}, {20, 20, 100, -1, -10.0}, {50, 50, 50, -10, -40.0}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.R1 = r.R1;
    c.R2 = r.R2;
    c.U1 = r.U1;
    c.U2 = r.U2;
    c.X2 = r.X2;
    auto g = NewGrid();
    ASSERT_EQ(FindFilmSplit(c, *g), TSearchResult::SplitFound) << r.X2;
    ExpectFinalGrid(c, *g);
  }
}

TEST(FindFilmSplit, GivesUpWhenNoTrialCanSucceed) {
  // The inlet-end pressure jumps with N, so near the nip the stop test can
  // stay unmet for ever, or the trials walk upstream of X2.
  struct Row {
    double X2;
    bool exhausts;
  } rows[] = {{-0.017, true}, {-0.001, false}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.X2 = r.X2;
    auto g = NewGrid();
    int trials = 0;
    EXPECT_EQ(FindFilmSplit(c, *g, &trials), TSearchResult::SplitNotFound) << r.X2;
    EXPECT_EQ(trials == MaxSearchTrials, r.exhausts) << r.X2 << " " << trials;
  }
}

TEST(FindFilmSplit, EndsWhenTheRangeExceedsTheGrid) {
  TCoaterCase c = DefaultCase();
  c.R1 = c.R2 = 100;
  c.X2 = -65;
  auto g = NewGrid();
  EXPECT_EQ(FindFilmSplit(c, *g), TSearchResult::RangeTooLong);
}

TEST(FindFilmSplit, BeyondTheSmallerRadiusIsAFloatError) {
  TCoaterCase c = DefaultCase();
  c.X2 = -6;
  auto g = NewGrid();
  try {
    FindFilmSplit(c, *g);
    FAIL() << "no error";
  } catch (const TFloatError& e) {
    EXPECT_NE(std::string(e.what()).find("x = -5.01 cm"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rollcoater

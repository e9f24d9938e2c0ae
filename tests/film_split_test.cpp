// The backward pressure march and the film-split search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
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

TEST(MarchPressure, GridSizeAtExactHalvesAndTheCapacityEdge) {
  TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  // (X1 - X2)/0.01 = 0.5 exactly at extended precision rounds to 0: no grid
  // interval. Just above the half there is one.
  c.X2 = -0.005;
  const double half = -0x1.ecp-64;
  ASSERT_EQ(GridQuotient(half, c.X2), TExtended(0.5));
  g->N = 77;
  EXPECT_EQ(MarchPressure(c, *g, half), TMarchResult::TooFewPoints);
  EXPECT_EQ(g->N, 77);  // untouched
  ASSERT_GT(GridQuotient(1e-19, c.X2), TExtended(0.5));
  EXPECT_EQ(MarchPressure(c, *g, 1e-19), TMarchResult::Marched);
  EXPECT_EQ(g->N, 1);

  // 6000.5 exactly rounds to 6000, the last index the grid holds; the next
  // quotient above it needs one more point than the grid has.
  c.R1 = c.R2 = 100;
  c.X2 = -60;
  const double edge = 0x1.47ae147ae1478p-8;
  ASSERT_EQ(GridQuotient(edge, c.X2), TExtended(6000.5));
  EXPECT_EQ(MarchPressure(c, *g, edge), TMarchResult::Marched);
  EXPECT_EQ(g->N, MaxGridIndex);
  EXPECT_EQ(g->X[0], static_cast<double>(edge - TExtended(MaxGridIndex) * TExtended(0.01L)));
  double beyond = edge;
  for (int i = 0; i < 64 && GridQuotient(beyond, c.X2) <= TExtended(6000.5); ++i) beyond = std::nextafter(beyond, 1.0);
  ASSERT_GT(GridQuotient(beyond, c.X2), TExtended(6000.5));
  g->N = 77;
  EXPECT_EQ(MarchPressure(c, *g, beyond), TMarchResult::TooManyPoints);
  EXPECT_EQ(g->N, 77);  // untouched
}

TEST(MarchPressure, GridSizeRoundsHalvesToEven) {
  // Each pair makes (X1 - X2)/0.01 exactly a half at extended precision.
  struct Row {
    double X1, X2;
    TExtended half;
    int N;
  } rows[] = {{0.015, -0.11, 12.5, 12}, {0.165, -0.21, 37.5, 38}, {0.385, -0.24, 62.5, 62}, {0.455, -0.42, 87.5, 88}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.X2 = r.X2;
    ASSERT_EQ((TExtended(r.X1) - r.X2) / TExtended(0.01L), r.half) << r.X1;
    auto g = NewGrid();
    ASSERT_EQ(MarchPressure(c, *g, r.X1), TMarchResult::Marched);
    EXPECT_EQ(g->N, r.N) << r.X1;
  }
}

// An overflow inside the step from X[k] is reported at X[k], as an overflow,
// also at k = 0, whose step is otherwise discarded. The pressures grow in
// proportion to the viscosity, so a march with Mu = 1 tells where a larger
// viscosity first takes them beyond the largest double.
TEST(MarchPressure, AnOverflowInsideAStepIsReportedAtThatStep) {
  struct Row {
    const char* what;
    double R, X2, X1;
    double reach;  // |P| Mu at the step's end, as a multiple of the largest double
  } rows[] = {
      {"on the way up", 100, -40, 3.0, 2.0},
      {"in the discarded step at the inlet end", 100, -20, 1.5, 0.0},  // 0: just past P[0]
  };
  constexpr double Max = std::numeric_limits<double>::max();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TCoaterCase c = DefaultCase();
    c.R1 = c.R2 = r.R;
    c.X2 = r.X2;
    c.Mu = 1;
    auto unit = NewGrid();
    ASSERT_EQ(MarchPressure(c, *unit, r.X1), TMarchResult::Marched);
    const int N = unit->N;
    // |y| Mu of the step from k, with y the pressure that step gives (Mu = 1).
    auto stepEnd = [&](int k) {
      return k >= 1 ? std::fabs(unit->P[k - 1]) : std::fabs(unit->P[0] - 0.01 * PressureGradientAt(c, unit->H1, unit->H[0]));
    };
    double peak = 0;
    for (int k = N; k >= 0; --k) peak = std::max(peak, stepEnd(k));
    if (r.reach > 0) {
      c.Mu = r.reach * (Max / peak);
    } else {  // between |P[0]| and the discarded step's |y|, which the fixture makes the largest
      ASSERT_EQ(peak, stepEnd(0));
      c.Mu = Max / std::sqrt(std::fabs(unit->P[0]) * stepEnd(0));
    }
    const double limit = Max / c.Mu;  // the largest double, in pressures for Mu = 1
    int first = -1;  // the first step, from k = N down, that leaves the double range
    for (int k = N; k >= 0 && first < 0; --k) {
      if (stepEnd(k) > limit) first = k;
    }
    ASSERT_GE(first, 0);
    if (r.reach == 0) {
      ASSERT_EQ(first, 0);
    }
    // Clear of rounding on both sides of the step.
    ASSERT_GT(stepEnd(first), limit * (1 + 1e-9));
    if (first < N) {
      ASSERT_LT(stepEnd(first + 1), limit * (1 - 1e-9));
    }
    // No gradient overflows by itself: the step's own arithmetic does.
    for (int k = N; k >= first; --k) {
      ASSERT_LT(std::fabs(PressureGradientAt(c, unit->H1, unit->H[k])), Max);
    }

    auto g = NewGrid();
    try {
      MarchPressure(c, *g, r.X1);
      ADD_FAILURE() << "no error";
    } catch (const TFloatError& e) {
      EXPECT_EQ(e.Fault(), TFloatFault::Overflow) << e.what();
      EXPECT_EQ(std::string(e.what()), "Floating-point overflow: the pressure march failed at " +
                                           PositionText("x", unit->X[first]));
    }
    EXPECT_FALSE(FloatErrorPending());
  }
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
  ASSERT_EQ(FindFilmSplit(c, *g, [&](double, double) { ++trials; }), TSearchResult::SplitFound);
  ExpectFinalGrid(c, *g);
  EXPECT_GT(g->X1, 0.5);
  EXPECT_LT(g->X1, 0.6);
  EXPECT_GT(g->N, 400);
  EXPECT_LT(trials, 50);
}

// Checks the order of trials: steps of 0.1 cm (upstream after a positive
// inlet pressure, downstream after a negative one) until both signs have been
// seen, then only points strictly between the latest trial of each sign.
void ExpectSearchOrder(const std::vector<std::pair<double, double>>& trials) {
  ASSERT_FALSE(trials.empty());
  EXPECT_EQ(trials.front().first, 0.6);
  bool positive = false, negative = false;
  double Xp = 0, Xn = 0;
  for (std::size_t i = 0; i + 1 < trials.size(); ++i) {
    const auto [X1, P0] = trials[i];
    (P0 > 0 ? positive : negative) = true;
    (P0 > 0 ? Xp : Xn) = X1;
    const double next = trials[i + 1].first;
    if (!(positive && negative)) {
      EXPECT_EQ(next, static_cast<double>(P0 > 0 ? X1 - TExtended(0.1L) : X1 + TExtended(0.1L))) << i;
    } else {
      EXPECT_GT(next, std::min(Xp, Xn)) << i;
      EXPECT_LT(next, std::max(Xp, Xn)) << i;
    }
  }
}

TEST(FindFilmSplit, BracketsByTenthsThenUsesFalsePosition) {
  // With X2 = -0.2 the tenths walk past the nip, where 0.1 - 0.1L is 3.3e-17
  // (and 0.1 - 0.1 in double would be 2.8e-17).
  struct Row {
    double X2, U2;
  } rows[] = {{-4.0, -10}, {-1.0, -10}, {-4.0, -49}, {-0.3, -10}, {-0.2, -10}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.X2 = r.X2;
    c.U2 = r.U2;
    auto g = NewGrid();
    std::vector<std::pair<double, double>> trials;
    ASSERT_EQ(FindFilmSplit(c, *g, [&](double X1, double P0) { trials.emplace_back(X1, P0); }),
              TSearchResult::SplitFound);
    ExpectSearchOrder(trials);
    EXPECT_EQ(trials.back().first, g->X1);
    EXPECT_EQ(trials.back().second, g->P[0]);
  }
  // The default case starts with a positive inlet pressure and steps upstream.
  TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  std::vector<double> X1s;
  FindFilmSplit(c, *g, [&](double X1, double) { X1s.push_back(X1); });
  ASSERT_GE(X1s.size(), 3u);
  EXPECT_EQ(X1s[1], static_cast<double>(TExtended(0.6L) - TExtended(0.1L)));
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
    EXPECT_EQ(FindFilmSplit(c, *g, [&](double, double) { ++trials; }), TSearchResult::SplitNotFound) << r.X2;
    EXPECT_EQ(trials == MaxSearchTrials, r.exhausts) << r.X2 << " " << trials;
  }
}

TEST(FindFilmSplit, EndsWhenTheRangeExceedsTheGrid) {
  TCoaterCase c = DefaultCase();
  c.R1 = c.R2 = 100;
  for (double X2 : {-65.0, -1e20, -1e300}) {  // also distances too large to round to an integer
    c.X2 = X2;
    auto g = NewGrid();
    EXPECT_EQ(FindFilmSplit(c, *g), TSearchResult::RangeTooLong) << X2;
  }
}

TEST(FindFilmSplit, BeyondTheSmallerRadiusIsAFloatError) {
  struct Row {
    double R2, X2;
    const char* where;
    bool adviceOnX2;
  } rows[] = {{5, -6, "x = -5.01 cm", true}, {0.5, -0.4, "x = 0.60 cm", false}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.R2 = r.R2;
    c.X2 = r.X2;
    auto g = NewGrid();
    try {
      FindFilmSplit(c, *g);
      ADD_FAILURE() << "no error";
    } catch (const TFloatError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(r.where), std::string::npos) << what;
      EXPECT_EQ(what.find("move the inlet stagnation point") != std::string::npos, r.adviceOnX2) << what;
    }
  }
}

}  // namespace
}  // namespace rollcoater

// Design quantities: pressure extremes, roll-separating force, net flow and
// wall shear, on grids worked out by hand and on the default case.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/calculation.h"
#include "model/gap_summary.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

TEST(SummarizePressure, HandWorkedTables) {
  struct Row {
    const char* what;
    std::vector<double> X, P;
    double Pmax, xPmax, Pmin, xPmin, F;
  } rows[] = {
      {"one point: no area", {1.5}, {7}, 7, 1.5, 7, 1.5, 0},
      // Trapezoids 50 + 50 Pa.cm; 0.01 turns Pa.cm into N/m.
      {"triangle", {0, 1, 2}, {0, 100, 0}, 100, 1, 0, 0, 1.0},
      // Uneven spacing: 0.5 x (10 + 20)/2 + 1.5 x (20 - 10)/2 = 15 Pa.cm.
      {"uneven spacing", {0, 0.5, 2}, {10, 20, -10}, 20, 0.5, -10, 2, 0.15},
      // Each extreme occurs twice: the first position counts.
      {"ties", {-2, -1, 0, 1}, {3, -1, 3, -1}, 3, -2, -1, -1, 0.01 * (1 + 1 + 1)},
      // Suction only: a negative force pulls the rolls together.
      {"suction", {0, 0.25, 0.5}, {-4, -8, 0}, 0, 0.5, -8, 0.25, 0.01 * (-1.5 - 1.0)},
  };
  for (const Row& r : rows) {
    const TPressureSummary s = SummarizePressure(r.X, r.P);
    EXPECT_EQ(s.Pmax, r.Pmax) << r.what;
    EXPECT_EQ(s.xPmax, r.xPmax) << r.what;
    EXPECT_EQ(s.Pmin, r.Pmin) << r.what;
    EXPECT_EQ(s.xPmin, r.xPmin) << r.what;
    EXPECT_DOUBLE_EQ(s.F, r.F) << r.what;
  }
}

TEST(SummarizePressure, SumsInExtendedPrecision) {
  // Trapezoids 1e17, 2 and -1e17 Pa.cm: a double sum loses the 2 (its unit at
  // 1e17 is 16), an extended one keeps it.
  const std::vector<double> X = {0, 1, 1.25, 2.25};
  const std::vector<double> P = {1e17, 1e17, -1e17 + 16, -1e17 - 16};
  EXPECT_DOUBLE_EQ(SummarizePressure(X, P).F, 0.02);
}

// A grid of three points made up by hand: gaps, gradients and H1 are set, the
// rest of the grid is never read.
// U1 = 1e12, H0 = 100, Mu = 2.757572739279284e+299: the pressures stay
// finite, the wall stresses do not; the case is an overflow, not a result.
TEST(SummarizeGap, AQuantityBeyondTheDoubleRangeIsAnOverflow) {
  TCoaterCase c = DefaultCase();
  c.U1 = 1e12;
  c.H0 = 100;
  c.Mu = 2.757572739279284e+299;
  auto g = NewGrid();
  ASSERT_TRUE(Calculate(c, *g).Complete());
  EXPECT_EQ(SummaryOverflow(SummarizeGap(c, *g)), "Floating-point overflow: the largest shear stress on roll 1");
  EXPECT_EQ(SummaryOverflow(SummarizeGap(DefaultCase(), (Calculate(DefaultCase(), *g), *g))), "");
  TGapSummary s;
  s.Tau2max = std::numeric_limits<double>::infinity();
  EXPECT_EQ(SummaryOverflow(s), "Floating-point overflow: the largest shear stress on roll 2");
  s.F = -std::numeric_limits<double>::infinity();
  EXPECT_EQ(SummaryOverflow(s), "Floating-point overflow: the roll-separating force F");
}

TEST(SummarizeGap, HandWorkedGrid) {
  TCoaterCase c = DefaultCase();  // U1 = 50, U2 = -10, Mu = 0.05: Mu (U1 - U2) = 3 Pa.cm
  auto g = NewGrid();
  g->N = 2;
  g->H1 = 0.3;
  const double X[] = {-0.01, 0, 0.01}, H[] = {0.3, 0.25, 0.3}, P[] = {5, 9, 0}, DP[] = {10, 0, -20};
  for (int k = 0; k <= 2; ++k) {
    g->X[k] = X[k];
    g->H[k] = H[k];
    g->P[k] = P[k];
    g->DP[k] = DP[k];
  }
  g->P[3] = 1e9;  // beyond N: left from an earlier run
  const TGapSummary s = SummarizeGap(c, *g);
  EXPECT_EQ(s.Pmax, 9);
  EXPECT_EQ(s.xPmax, 0);
  EXPECT_EQ(s.Pmin, 0);
  EXPECT_EQ(s.xPmin, 0.01);
  EXPECT_DOUBLE_EQ(s.F, 0.01 * (0.07 + 0.045));
  EXPECT_DOUBLE_EQ(s.Q, 40 * 0.3 / 2);
  // tau1 = -DP H/2 - 3/H:  -1.5 - 10 = -11.5,  0 - 12 = -12,  3 - 10 = -7
  // tau2 =  DP H/2 - 3/H:   1.5 - 10 = -8.5,   0 - 12 = -12, -3 - 10 = -13
  EXPECT_DOUBLE_EQ(s.Tau1max, 12);
  EXPECT_DOUBLE_EQ(s.Tau2max, 13);
}

class DefaultSummary : public testing::Test {
protected:
  void SetUp() override {
    g = NewGrid();
    ASSERT_TRUE(Calculate(c, *g).Complete());
    s = SummarizeGap(c, *g);
  }
  TCoaterCase c = DefaultCase();
  std::unique_ptr<TSolutionGrid> g;
  TGapSummary s;
};

TEST_F(DefaultSummary, ExtremesAreThoseOfTheGrid) {
  const double* const P = g->P;
  const double* const top = std::max_element(P, P + g->N + 1);  // the first of equals
  const double* const bottom = std::min_element(P, P + g->N + 1);
  EXPECT_EQ(s.Pmax, *top);
  EXPECT_EQ(s.xPmax, g->X[top - P]);
  EXPECT_EQ(s.Pmin, *bottom);
  EXPECT_EQ(s.xPmin, g->X[bottom - P]);
  // The peak lies upstream of the nip, where the gradient changes sign (gap = H1).
  EXPECT_GT(s.Pmax, 0);
  EXPECT_LT(s.xPmax, 0);
  EXPECT_NEAR(std::fabs(s.xPmax), g->X1, 0.01);
}

TEST_F(DefaultSummary, ForceAgreesWithIntegrationByParts) {
  // Integral of P dx = [x P] - integral of x dP/dx dx, and P vanishes at X1:
  // a different sum over the grid with the same limit as the step shrinks.
  long double byParts = -static_cast<long double>(g->X[0]) * g->P[0];
  for (int k = 0; k < g->N; ++k)
    byParts -= (static_cast<long double>(g->X[k]) * g->DP[k] + static_cast<long double>(g->X[k + 1]) * g->DP[k + 1]) / 2 *
               (static_cast<long double>(g->X[k + 1]) - g->X[k]);
  EXPECT_NEAR(s.F, 0.01 * static_cast<double>(byParts), 1e-3 * std::fabs(s.F));  // the march is first order: 5e-4 here
  EXPECT_GT(s.F, 0);  // the liquid pushes the rolls apart
}

TEST_F(DefaultSummary, NetFlowIsTheFlowOfEveryProfile) {
  EXPECT_EQ(s.Q, (50.0 - 10.0) * g->H1 / 2);
  // Simpson's rule is exact for the parabolic profile.
  for (int k = 0; k <= g->N; ++k) {
    long double sum = 0;
    for (int j = 0; j <= 20; ++j) sum += g->U[k][j] * (j == 0 || j == 20 ? 1 : (j % 2 ? 4 : 2));
    ASSERT_NEAR(static_cast<double>(sum * g->H[k] / 60), s.Q, 1e-9 * s.Q) << k;
  }
}

TEST_F(DefaultSummary, WallShearIsTheSlopeOfTheProfiles) {
  // Second-order one-sided differences are exact for the parabolic profile.
  long double tau1 = 0, tau2 = 0;
  for (int k = 0; k <= g->N; ++k) {
    const long double dy = static_cast<long double>(g->H[k]) / 20;
    const double* u = g->U[k];
    tau1 = std::max(tau1, std::fabs(c.Mu * (-3.0L * u[0] + 4.0L * u[1] - u[2]) / (2 * dy)));
    tau2 = std::max(tau2, std::fabs(c.Mu * (3.0L * u[20] - 4.0L * u[19] + u[18]) / (2 * dy)));
  }
  EXPECT_NEAR(s.Tau1max, static_cast<double>(tau1), 1e-9 * s.Tau1max);
  EXPECT_NEAR(s.Tau2max, static_cast<double>(tau2), 1e-9 * s.Tau2max);
  EXPECT_NE(s.Tau1max, s.Tau2max);
}

}  // namespace
}  // namespace rollcoater

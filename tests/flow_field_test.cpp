// Pressure gradients, velocity profiles and the carried-over film.
#include <gtest/gtest.h>

#include <cmath>

#include "model/film_split.h"
#include "model/flow_field.h"
#include "model/gap.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

class FlowField : public testing::Test {
protected:
  void SetUp() override {
    g = NewGrid();
    ASSERT_EQ(FindFilmSplit(c, *g), TSearchResult::SplitFound);
    ComputeFlowField(c, *g);
  }
  TCoaterCase c = DefaultCase();
  std::unique_ptr<TSolutionGrid> g;
};

TEST_F(FlowField, ProfilesMeetBothRollSurfacesExactly) {
  for (int k = 0; k <= g->N; ++k) {
    ASSERT_EQ(g->U[k][0], 50.0);
    ASSERT_EQ(g->U[k][20], -10.0);
    ASSERT_EQ(g->DP[k], PressureGradientAt(c, g->H1, g->H[k]));
  }
}

TEST_F(FlowField, ProfileIsLinearAtTheFilmSplit) {
  EXPECT_EQ(g->DP[g->N], 0.0);
  for (int j = 0; j <= 20; ++j) EXPECT_NEAR(g->U[g->N][j], 50.0 - 60.0 * j / 20, 1e-12) << j;
}

TEST_F(FlowField, ProfileCarriesTheSameFlowAtEveryPoint) {
  // Mass conservation: the integral of u across the gap is the same at every
  // grid point (up to the march's discretisation), here by Simpson's rule.
  auto flow = [&](int k) {
    double s = 0;
    for (int j = 0; j <= 20; ++j) s += g->U[k][j] * (j == 0 || j == 20 ? 1 : (j % 2 ? 4 : 2));
    return s * g->H[k] / 20 / 3;
  };
  const double atSplit = flow(g->N);
  for (int k = 0; k < g->N; k += 37) EXPECT_NEAR(flow(k), atSplit, 2e-3 * std::fabs(atSplit)) << k;
}

TEST_F(FlowField, CarriedOverFilmDependsOnlyOnH1AndTheSpeeds) {
  EXPECT_DOUBLE_EQ(g->Hr, g->H1 * 50 / (2 * 60));
  EXPECT_DOUBLE_EQ(g->Qr, 50 * g->Hr);
  const double Qr = g->Qr, Hr = g->Hr, H1 = g->H1;
  c.Mu *= 2;
  ComputeFlowField(c, *g);  // same grid and H1, twice the viscosity
  EXPECT_EQ(g->H1, H1);
  EXPECT_EQ(g->Qr, Qr);
  EXPECT_EQ(g->Hr, Hr);
}

TEST(CarriedOverFilm, WorkedExample) {
  TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  g->N = 0;
  g->H[0] = g->H1 = 0.3;
  ComputeFlowField(c, *g);
  EXPECT_DOUBLE_EQ(g->Qr, 6.25);
  EXPECT_DOUBLE_EQ(g->Hr, 0.125);
}

}  // namespace
}  // namespace rollcoater

// The flow in the gap as the flow map draws it, from the golden default file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/results_reader.h"
#include "viewer/flow_map_field.h"
#include "viewer/live_case.h"

namespace rollcoater {
namespace {

class FlowMapField : public testing::Test {
protected:
  TResultsData r = ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT);
  TFlowMapField f{r};
};

TEST_F(FlowMapField, TheProfileMeetsBothRollsAndTheTable) {
  EXPECT_EQ(f.XMin(), -4.0);
  EXPECT_EQ(f.XMax(), 0.59);
  EXPECT_EQ(f.HMax(), 3.077);
  for (std::size_t k = 0; k < r.Rows(); k += 17) {
    SCOPED_TRACE(r.X[k]);
    EXPECT_NEAR(f.VelocityAt(r.X[k], 0), 50.0, 1e-12);
    EXPECT_NEAR(f.VelocityAt(r.X[k], r.H[k]), -10.0, 1e-12);
    EXPECT_EQ(f.StreamAt(r.X[k], 0), 0.0);
    // The table's velocities, within their two decimals and the three digits of dP/dx.
    const double slack = 0.005 + 0.005 * std::fabs(r.DP[k]) / (2 * 0.05) * r.H[k] * r.H[k] / 4 * 1.01;
    for (int m = 0; m < TableVelocityColumns; ++m)
      EXPECT_NEAR(f.VelocityAt(r.X[k], r.H[k] * m / 10), r.Velocity(k, m), slack) << "U" << m;
  }
  // Between rows the gap is interpolated.
  EXPECT_NEAR(f.GapAt((r.X[0] + r.X[1]) / 2), (r.H[0] + r.H[1]) / 2, 1e-12);
}

TEST_F(FlowMapField, FlowThroughTheGapIsTheSameEverywhere) {
  // psi at roll 2 is the net flow (U1 + U2) H1 / 2 wherever the gap is taken.
  const double q = (50.0 - 10.0) * r.H.back() / 2;
  for (std::size_t k = 0; k < r.Rows(); k += 23) EXPECT_NEAR(f.StreamAt(r.X[k], r.H[k]), q, 0.05 * q) << r.X[k];
}

// The default case turns part of the liquid round: it enters with roll 1 and
// leaves at the inlet with roll 2. Streamlines show it when some level crosses
// the inlet twice, and the line u = 0 runs inside the liquid.
TEST_F(FlowMapField, TheTurningFlowIsDrawn) {
  double psiMaxAtInlet = 0;
  for (int j = 0; j <= 200; ++j) psiMaxAtInlet = std::max(psiMaxAtInlet, f.StreamAt(-4.0, 3.077 * j / 200));
  const double qAtInlet = f.StreamAt(-4.0, 3.077);
  const auto levels = f.StreamLevels(14);
  ASSERT_EQ(levels.size(), 14u);
  const auto turning = std::count_if(levels.begin(), levels.end(),
                                     [&](double l) { return l > qAtInlet && l < psiMaxAtInlet; });
  EXPECT_GE(turning, 3);

  const auto zero = f.ZeroVelocityLine();
  ASSERT_FALSE(zero.empty());
  double xLo = 1e9, xHi = -1e9;
  for (const TSegment& s : zero) {
    for (TPlanePoint p : {s.a, s.b}) {
      EXPECT_GT(p.y, 0);
      EXPECT_LT(p.y, f.GapAt(p.x));
      EXPECT_NEAR(f.VelocityAt(p.x, p.y), 0.0, 0.5) << p.x << ", " << p.y;
      xLo = std::min(xLo, p.x);
      xHi = std::max(xHi, p.x);
    }
  }
  EXPECT_EQ(xLo, -4.0);  // from the inlet ...
  EXPECT_EQ(xHi, 0.59);  // ... to the film split: roll 2 runs backwards everywhere

  const auto lines = f.Streamlines(14);
  for (const TSegment& s : lines)
    for (TPlanePoint p : {s.a, s.b}) EXPECT_LE(p.y, f.GapAt(p.x) * (1 + 1e-12));
  EXPECT_GT(lines.size(), 14u * 20);
}

// A power-law file's map uses the model's power-law profile, not the
// Newtonian formula: it meets the file's velocity columns at every row.
TEST(PowerLawFlowMap, TheProfileIsTheFilesAtEveryRow) {
  struct Case {
    double R1, R2, U1, U2, H0, X2, Mu, n;
  } cases[] = {
      {10, 5, 50, -10, 0.25, -4, 0.05, 0.6},
      {50, 50, 50, -10, 0.25, -40, 0.05, 2},
      {10, 5, 50, -10, 0.25, -4, 0.05, 0.2},
      {10, 5, 50, -10, 0.25, -4, 0.05, 1.0004},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    TCoaterCase c;
    c.R1 = k.R1, c.R2 = k.R2, c.U1 = k.U1, c.U2 = k.U2, c.H0 = k.H0, c.X2 = k.X2, c.Mu = k.Mu, c.n = k.n;
    const TResultsData r = ParseResults(LiveResultsFileBytes(c, '.'));
    ASSERT_EQ(r.Inputs.n, k.n);
    const TFlowMapField f(r);
    // The table's two decimals, and the gap's three from which the map finds
    // the profile's shape (the Newtonian formula is off by up to 20 cm/s here).
    const double slack = 0.005 + 0.003 * std::max(std::fabs(k.U1), std::fabs(k.U2));
    for (std::size_t row = 0; row < r.Rows(); ++row) {
      for (int m = 0; m < TableVelocityColumns; ++m) {
        const double u = f.VelocityAt(r.X[row], r.H[row] * m / 10);
        ASSERT_NEAR(u, r.Velocity(row, m), slack) << "x = " << r.X[row] << ", U" << m;
      }
    }
    // The colour bar spans the liquid's speeds (the Newtonian formula gave n = 2 a bar of +-2,700 cm/s).
    EXPECT_LE(f.UMaxAbs(), std::max(std::fabs(k.U1), std::fabs(k.U2)) * 1.5);
    // The flow through the gap is the same everywhere: (U1 + U2) H1 / 2.
    const double q = (k.U1 + k.U2) * r.H.back() / 2;
    for (std::size_t row = 0; row < r.Rows(); row += 37)
      EXPECT_NEAR(f.StreamAt(r.X[row], r.H[row]), q, 0.01 * q) << r.X[row];
    EXPECT_FALSE(f.Streamlines(14).empty());
  }
}

// The reproducer: at x = -4, y = 0.4 H the file of n = 0.6 says
// u = -1.69 cm/s; the Newtonian formula gave +20.3.
TEST(PowerLawFlowMap, InletVelocityOfTheReproducer) {
  TCoaterCase c;
  c.R1 = 10, c.R2 = 5, c.U1 = 50, c.U2 = -10, c.H0 = 0.25, c.X2 = -4, c.Mu = 0.05, c.n = 0.6;
  const TResultsData r = ParseResults(LiveResultsFileBytes(c, '.'));
  ASSERT_EQ(r.X[0], -4.0);
  EXPECT_EQ(r.Velocity(0, 4), -1.69);
  EXPECT_NEAR(TFlowMapField(r).VelocityAt(-4.0, 0.4 * r.H[0]), -1.69, 0.01);
}

TEST(DivergingColour, WhiteAtRestBlueBackRedForward) {
  const TRgb rest = DivergingColour(0);
  EXPECT_EQ(rest.r, 255);
  EXPECT_EQ(rest.g, 255);
  EXPECT_EQ(rest.b, 255);
  const TRgb back = DivergingColour(-1), forward = DivergingColour(1);
  EXPECT_GT(back.b, back.r);
  EXPECT_GT(forward.r, forward.b);
  // Beyond the ends the colour stays at the ends; a faster flow is never paler.
  EXPECT_EQ(DivergingColour(-3).b, back.b);
  EXPECT_EQ(DivergingColour(7).r, forward.r);
  int lastGreen = 256;
  for (int k = 0; k <= 20; ++k) {
    const int green = DivergingColour(k / 20.0).g;
    EXPECT_LE(green, lastGreen) << k;
    lastGreen = green;
  }
}

}  // namespace
}  // namespace rollcoater

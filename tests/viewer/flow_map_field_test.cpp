// The flow in the gap as the flow map draws it, from the golden default file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/results_reader.h"
#include "viewer/flow_map_field.h"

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

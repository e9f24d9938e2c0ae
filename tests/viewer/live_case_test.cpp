// The viewer's own case: slider scales, the solution at full precision, the
// results file's bytes, and the calculator on which the newest input wins.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "app/run_control.h"
#include "model/calculation.h"
#include "test_cases.h"
#include "viewer/live_case.h"

namespace rollcoater {
namespace {

TEST(LiveSliders, RangesAndScales) {
  const TCoaterCase c = DefaultCase();
  struct Row {
    int input;
    double lo, hi;
    bool log;
  } rows[] = {{0, 0.5, 100, true}, {1, 0.5, 100, true}, {2, 0, 500, false}, {3, -500, 0, false},
              {4, 0.01, 2, true},   {5, -5, -0.01, false}, {6, 0.001, 10, true}};
  for (const Row& r : rows) {
    const TSliderRange s = LiveSliderRange(r.input, c);
    EXPECT_EQ(s.Lo, r.lo) << r.input;
    EXPECT_EQ(s.Hi, r.hi) << r.input;
    EXPECT_EQ(s.Log, r.log) << r.input;
    EXPECT_EQ(SliderValue(0, s), r.lo);
    EXPECT_EQ(SliderValue(SliderSteps, s), r.hi);
  }
  TCoaterCase big = c;
  big.R1 = 40;
  big.R2 = 25;
  EXPECT_EQ(LiveSliderRange(5, big).Lo, -25.0);  // X2 reaches the smaller roll
  big.R1 = big.R2 = 100;
  EXPECT_EQ(LiveSliderRange(5, big).Lo, -50.0);  // and no farther than the grid
  // Its far end calculates, with the slowest rolls and the widest gap too.
  auto g = NewGrid();
  big.X2 = -50;
  for (auto [u1, h0] : {std::pair{50.0, 0.25}, std::pair{500.0, 2.0}}) {
    big.U1 = u1;
    big.H0 = h0;
    EXPECT_TRUE(ComputeLiveCase(big, *g).Complete()) << u1 << " " << ComputeLiveCase(big, *g).Failure;
  }
  // A radius moves in steps of about half a percent, in four digits.
  EXPECT_EQ(SliderValue(SliderPosition(10.0, LiveSliderRange(0, c)) + 1, LiveSliderRange(0, c)), 10.03);

  // Logarithmic: the middle of 0.001..10 Pa.s is 0.1; of 0.01..2 cm about 0.1414.
  EXPECT_EQ(SliderValue(SliderSteps / 2, LiveSliderRange(6, c)), 0.1);
  EXPECT_EQ(SliderValue(SliderSteps / 2, LiveSliderRange(4, c)), 0.1414);
  EXPECT_EQ(SliderValue(SliderSteps / 2, LiveSliderRange(2, c)), 250.0);
  // A value maps to the nearest position and back to a value near it; outside values clamp.
  EXPECT_EQ(SliderPosition(0.05, LiveSliderRange(6, c)), 425);
  EXPECT_EQ(SliderPosition(-10.0, LiveSliderRange(3, c)), 980);
  EXPECT_EQ(SliderPosition(1e6, LiveSliderRange(0, c)), SliderSteps);
  EXPECT_EQ(SliderPosition(-1.0, LiveSliderRange(6, c)), 0);
  for (int p = 0; p <= SliderSteps; p += 37) {
    const TSliderRange s = LiveSliderRange(4, c);
    EXPECT_EQ(SliderPosition(SliderValue(p, s), s), p) << p;
  }
}

TEST(LiveCase, FullPrecisionSolutionAndDesignQuantities) {
  auto g = NewGrid();
  const TLiveResult r = ComputeLiveCase(DefaultCase(), *g);
  ASSERT_TRUE(r.Complete()) << r.Failure;
  const TResultsData& d = *r.Data;
  ASSERT_EQ(d.Rows(), static_cast<std::size_t>(g->N) + 1);
  EXPECT_EQ(d.X.back(), g->X1);
  EXPECT_EQ(d.H.back(), g->H1);
  EXPECT_EQ(d.P[100], g->P[100]);
  EXPECT_EQ(d.Velocity(7, 3), g->U[7][6]);  // U3 is the profile point j = 6
  EXPECT_EQ(d.Velocity(0, 10), -10.0);
  EXPECT_EQ(d.InletY.size(), 21u);
  EXPECT_EQ(d.InletU[20], -10.0);
  EXPECT_EQ(d.Hr, g->Hr);

  const std::vector<TKeyFigure> k = LiveKeyFigures(r);
  std::vector<std::string> names;
  for (const TKeyFigure& f : k) names.push_back(f.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "U1", "U2", "H0", "X2", "Mu", "Pmax", "xPmax", "Pmin",
                                             "xPmin", "F", "Q", "Tau1max", "Tau2max", "X1", "H1", "Qr", "Hr",
                                             "trials", "N"}));
  EXPECT_EQ(k[0].Text, "10");
  EXPECT_EQ(k[3].Text, "-10");
  EXPECT_EQ(k[18].Text.substr(0, 10), "0.12629643");  // Hr in full, not the file's 0.12630
  EXPECT_GT(k[18].Text.size(), 14u);
  EXPECT_EQ(k[19].Text, "5");
  EXPECT_EQ(k[20].Text, "459");
}

TEST(LiveCase, FailuresCarryTheProgramsMessage) {
  auto g = NewGrid();
  struct Row {
    double TCoaterCase::*field;
    double value;
    std::string message;
  } rows[] = {
      {&TCoaterCase::U2, 5, std::string(MsgImproperValue)},
      {&TCoaterCase::U1, 8, std::string(MsgU1Larger)},
      {&TCoaterCase::X2, -0.001, std::string(MsgSplitNotFound)},
      {&TCoaterCase::X2, -6, "Invalid floating-point operation"},
      {&TCoaterCase::Mu, 5e-324, "Floating-point underflow: the pressures underflow"},
  };
  for (const Row& row : rows) {
    TCoaterCase c = DefaultCase();
    c.*row.field = row.value;
    const TLiveResult r = ComputeLiveCase(c, *g);
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(r.Failure.rfind(row.message, 0), 0u) << r.Failure;
    EXPECT_EQ(r.Data, nullptr);
    EXPECT_EQ(LiveKeyFigures(r).size(), 7u);  // the inputs only
    std::string why;
    EXPECT_EQ(LiveResultsFileBytes(c, '.', &why), "");
    EXPECT_EQ(why, r.Failure);
  }
}

TEST(LiveCase, ResultsFileBytesAreTheProgramsOwn) {
  EXPECT_EQ(LiveResultsFileBytes(DefaultCase(), '.'), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
}

}  // namespace
}  // namespace rollcoater

// Gill's fourth-order Runge-Kutta step.
#include <gtest/gtest.h>

#include <cmath>

#include "model/runge_kutta_gill.h"

namespace rollcoater {
namespace {

// Checks one step of RungeKuttaGill against values known in closed form: a constant slope, growth
// and decay, and the positions handed to the derivative callback. Each test passes the state
// array, which the step updates in place, and a lambda that fills in the derivatives.
TEST(RungeKuttaGill, ConstantDerivativeAddsHTimesF) {
  // Gill's constants are ten-digit decimals, so the stages cancel only to about 3e-12.
  for (double F : {1.0, -1234.5, 3.3e-4}) {
    for (double h : {0.01, -0.01, 0.5}) {
      double y[3] = {2.0, -7.0, 0.0};
      int calls = 0;
      RungeKuttaGill(3, y, h, 1.0, [&](double, const double*, double* d) {
        ++calls;
        d[0] = F;
        d[1] = 2 * F;
        d[2] = -F;
      });
      EXPECT_EQ(calls, 4);
      EXPECT_NEAR(y[0], 2.0 + h * F, 1e-10 * std::fabs(2.0 + h * F));
      EXPECT_NEAR(y[1], -7.0 + 2 * h * F, 1e-10 * std::fabs(-7.0 + 2 * h * F));
      // This component starts at zero, so the tolerance scales with the increment alone.
      EXPECT_NEAR(y[2], -h * F, 1e-10 * std::fabs(h * F));
    }
  }
}

TEST(RungeKuttaGill, ExponentialGivesTheFourthOrderValue) {
  double y = 1.0;
  RungeKuttaGill(1, &y, 0.1, 0.0, [](double, const double* s, double* d) { d[0] = s[0]; });
  // The exact e^0.1 is about 8.5e-8 larger, so this tolerance tells the fourth-order polynomial
  // from the true exponential.
  EXPECT_NEAR(y, 1.1051708333, 5e-11);  // 1 + h + h^2/2 + h^3/6 + h^4/24
}

TEST(RungeKuttaGill, StagesSeeTheirPositions) {
  double xs[4];
  int i = 0;
  double y = 0;
  RungeKuttaGill(1, &y, -0.5, 2.0, [&](double x, const double*, double* d) {
    xs[i++] = x;
    d[0] = 0;
  });
  // Exact comparison works because 2, 1.75 and 1.5 are exact in binary.
  EXPECT_EQ(xs[0], 2.0);
  EXPECT_EQ(xs[1], 1.75);
  EXPECT_EQ(xs[2], 1.75);
  EXPECT_EQ(xs[3], 1.5);
}

TEST(RungeKuttaGill, ErrorFallsWithTheFifthPowerOfTheStep) {
  // Local error of a fourth-order step is O(h^5): halving h divides it by about 32.
  auto error = [](double h) {
    double y = 1.0;
    RungeKuttaGill(1, &y, h, 0.0, [](double, const double* s, double* d) { d[0] = -2 * s[0]; });
    return std::fabs(y - std::exp(-2 * h));
  };
  // About 8.0e-5 / 2.58e-6 = 31; a third-order step would give near 16, a fifth-order one near 64.
  const double ratio = error(0.2) / error(0.1);
  EXPECT_GT(ratio, 25);
  EXPECT_LT(ratio, 40);
}

TEST(RungeKuttaGill, NoComponentsLeavesTheStateButStillEvaluates) {
  double y = 5.0;
  int calls = 0;
  RungeKuttaGill(0, &y, 0.1, 0.0, [&](double, const double*, double*) { ++calls; });
  EXPECT_EQ(y, 5.0);
  EXPECT_EQ(calls, 4);
  double many[11] = {};
  // Eleven components are refused with an exception.
  EXPECT_THROW(RungeKuttaGill(11, many, 0.1, 0.0, [](double, const double*, double*) {}), std::length_error);
}

}  // namespace
}  // namespace rollcoater

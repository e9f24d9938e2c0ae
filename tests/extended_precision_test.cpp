// Bit-exact results of the model's formulas, each at inputs where carrying the
// intermediates in double instead of the extended format gives different bits.
//
// How the expected values were obtained (not by running this code): exact
// rational arithmetic (Python's fractions.Fraction) on the hex inputs, each
// operation of the formula, in the order the program evaluates it, rounded to
// a 64-bit significand (nearest, ties to even), each stored value rounded to a
// 53-bit significand, and the decimal constants (0.01L, Gill's constants) taken
// as the 64-bit rounding of their decimal value. The same emulation with
// every rounding at 53 bits gives the value noted as "in double" beside each
// row; it differs from the expected one, so each row fails if that formula
// loses its extended intermediates. All values are normal numbers, so no
// exponent range matters.
#include <gtest/gtest.h>

#include "model/film_split.h"
#include "model/flow_field.h"
#include "model/gap.h"
#include "model/runge_kutta_gill.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// Mu = 0.05, U1 = 50, U2 = -10 in every row below.
TEST(ExtendedPrecision, PressureGradient) {
  // a = 6 Mu / (H1 H1); a *= U1 + U2; r = H1/h; a *= 1 - r; a *= r; a *= r.
  const TCoaterCase c = DefaultCase();
  EXPECT_EQ(PressureGradientAt(c, 0x1.3f9e55c6727fap-2, 0x1.35a170493cee5p+1),
            0x1.c9407867873e1p+0);  // in double: 0x1.c9407867873dfp+0
}

TEST(ExtendedPrecision, RungeKuttaGillStep) {
  // dy/dx = y: every stage sees a different derivative, so all four
  // stages and their K, y and Q stores take part.
  double y = 0x1.c0ef0d82b5f88p+0;
  RungeKuttaGill(1, &y, 0x1.340e186d61be9p-4, 0.0, [](double, const double* s, double* F) { F[0] = s[0]; });
  EXPECT_EQ(y, 0x1.e3ffe8c251824p+0);  // in double: 0x1.e3ffe8c251825p+0
}

TEST(ExtendedPrecision, VelocityProfilePoint) {
  // j = 7: y = (h/20) 7 stored; A = (y y)/(2 Mu) DP; B = (h/(2 Mu)) DP + (U1 - U2)/h;
  // u = (A - B y) + U1.
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  g->N = 0;
  g->H1 = 0x1.1cfaee76b1836p-2;
  g->H[0] = 0x1.6cbc3ba07f7c9p+1;
  g->X[0] = 0;
  ComputeFlowField(c, *g);
  EXPECT_EQ(g->DP[0], 0x1.55643086c5096p+0);  // the same in double: the row tests the profile
  EXPECT_EQ(g->U[0][7], 0x1.177183e3c4ad7p+2);  // in double: 0x1.177183e3c4ad8p+2
}

TEST(ExtendedPrecision, FalsePositionPoint) {
  // a = (Pn - Pp)/(Xn - Xp) stored; b = Pn - a Xn stored; X1 = -b/a.
  EXPECT_EQ(FalsePositionPoint(0x1.072afd93e5764p-1, 0x1.e48c28cec8482p+3,    // Xp, Pp
                               0x1.c286f0e4e3d38p-2, -0x1.d18b6a4253b16p+3),  // Xn, Pn
            0x1.e7ac61372f4c1p-2);  // in double: 0x1.e7ac61372f4bfp-2
}

TEST(ExtendedPrecision, GridQuotientAndTheGridSizeItRoundsTo) {
  // (X1 - X2)/0.01L with X1 just below 0.255 and X2 = -4: just below 425.5, so
  // N = 425. In double X1 - X2 rounds to 4.255 and the quotient to 425.5
  // exactly, which rounds to the even 426.
  const double X1 = 0x1.051eb851eb851p-2;
  EXPECT_EQ(GridQuotient(X1, -4.0), TExtended(0xD4BFFFFFFFFFFF48p-55L));  // in double: 0xD4C0000000000000p-55L
  TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  ASSERT_EQ(MarchPressure(c, *g, X1), TMarchResult::Marched);
  EXPECT_EQ(g->N, 425);
}

}  // namespace
}  // namespace rollcoater

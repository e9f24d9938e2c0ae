// Gap between the rolls and the Reynolds pressure gradient.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "model/extended.h"
#include "model/gap.h"
#include "model/run_error.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

TEST(GapHeight, IsTheMinimumGapAtTheNipAndEvenInX) {
  const TCoaterCase c = DefaultCase();
  ClearFloatFlags();
  EXPECT_EQ(GapHeight(c, 0.0), 0.25);
  for (double x : {0.01, 0.6, 1.23, 3.99, 4.0, 5.0}) EXPECT_EQ(GapHeight(c, x), GapHeight(c, -x)) << x;
  // Grows away from the nip: h = H0 + R1 + R2 - sqrt(R1^2 - x^2) - sqrt(R2^2 - x^2).
  EXPECT_NEAR(GapHeight(c, 4.0), 0.25 + 15 - std::sqrt(84.0) - 3.0, 1e-15);
  EXPECT_EQ(GapHeight(c, 5.0), static_cast<double>((TExtended(0.25) + 10) - Sqrt(TExtended(75)) + 5));  // the smaller roll's edge is still defined
}

TEST(GapHeight, BeyondTheSmallerRadiusIsAnError) {
  const TCoaterCase c = DefaultCase();
  ClearFloatFlags();
  try {
    GapHeight(c, -6.0);
    FAIL() << "no error";
  } catch (const TFloatError& e) {
    EXPECT_NE(std::string(e.what()).find("x = -6.00 cm"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(FloatErrorPending());  // the flags are cleared for the next run
  EXPECT_THROW(GapHeight(c, 5.01), TFloatError);
}

TEST(GapHeight, OnlyAnInvalidOperationIsBlamedOnTheRollRadius) {
  // An overflow or division by zero that reaches the gap's check (as one inside
  // a march step once did, when its own check was moved before it) is named as
  // what it is, without the radius explanation.
  const TCoaterCase c = DefaultCase();
  struct Row {
    int flag;
    TFloatFault fault;
    const char* text;
  } rows[] = {{FE_OVERFLOW, TFloatFault::Overflow, "Floating-point overflow: the gap could not be computed at x = 1.00 cm"},
              {FE_DIVBYZERO | FE_INVALID, TFloatFault::DivisionByZero,
               "Floating-point division by zero: the gap could not be computed at x = 1.00 cm"}};
  for (const Row& r : rows) {
    ClearFloatFlags();
    std::feraiseexcept(r.flag);
    try {
      GapHeight(c, 1.0);
      ADD_FAILURE() << "no error";
    } catch (const TFloatError& e) {
      EXPECT_EQ(e.Fault(), r.fault);
      EXPECT_EQ(std::string(e.what()), r.text);
    }
  }
  ClearFloatFlags();
}

TEST(PressureGradient, VanishesAtTheFilmSplitGapAndFollowsReynolds) {
  const TCoaterCase c = DefaultCase();
  const double H1 = 0.3;
  EXPECT_EQ(PressureGradientAt(c, H1, H1), 0.0);
  // 6 Mu (U1 + U2) (h - H1) / h^3
  for (double h : {0.25, 0.29, 0.5, 3.0}) {
    const double expected = 6 * 0.05 * 40 * (h - H1) / (h * h * h);
    EXPECT_NEAR(PressureGradientAt(c, H1, h), expected, 1e-13 * std::fabs(expected) + 1e-15) << h;
  }
  auto g = NewGrid();
  g->H1 = H1;
  g->CurrentGap = 0.25;
  EXPECT_EQ(PressureGradient(c, *g), PressureGradientAt(c, H1, 0.25));
}

}  // namespace
}  // namespace rollcoater

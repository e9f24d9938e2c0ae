// Numbers for people and the ticks of the axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/figure_text.h"

namespace rollcoater {
namespace {

TEST(EngineeringText, FourDigitsPlainInTheMiddleElseExponentsOfThree) {
  struct TCase {
    double v;
    const char* unit;
    const char* text;
  };
  const TCase cases[] = {
      {28.844321821692905, "Pa", "28.84 Pa"},
      {0.09999999999999969, "cm", "0.1 cm"},
      {-25.777862050948347, "cm/s", "-25.78 cm/s"},
      {50, "cm/s", "50 cm/s"},
      {0.25, "", "0.25"},
      {0, "Pa", "0 Pa"},
      {-0.0, "", "0"},
      {0.001, "", "0.001"},
      {0.00099996, "", "0.001"},      // rounds up into the plain range
      {0.00099994, "", "999.9e-6"},
      {12.5e-6, "Pa", "12.5e-6 Pa"},
      {-2.906e-07, "Pa", "-290.6e-9 Pa"},
      {99994, "", "99990"},
      {99996, "", "100e3"},            // four digits make it 1e5
      {1234567, "N/m", "1.235e6 N/m"},
      {-4.0e9, "", "-4e9"},
      {6.31476, "cm3/s.cm", "6.315 cm3/s.cm"},
      {1e-300, "", "1e-300"},
      {std::numeric_limits<double>::quiet_NaN(), "Pa", "\u2014 Pa"},
      {-INFINITY, "", "-\u221e"},
  };
  for (const TCase& c : cases) EXPECT_EQ(EngineeringText(c.v, c.unit), c.text) << c.v;
}

TEST(NiceAxis, StepsOfOneTwoOrFiveCoverTheValues) {
  struct TCase {
    double lo, hi;
    int max;
    double Lo, Hi, Step;
  };
  const TCase cases[] = {
      {-4.0, 0.59, 8, -4.0, 1.0, 1.0},
      {0, 28.84, 6, 0, 30, 10},
      {-2.9e-7, 28.84, 8, -5, 30, 5},
      {0.303, 0.303, 6, 0.26, 0.34, 0.02},  // one value: a little room around it
      {NAN, 1, 6, 0, 1, 0.2},
  };
  for (const TCase& c : cases) {
    const TNiceAxis a = NiceAxis(c.lo, c.hi, c.max);
    EXPECT_DOUBLE_EQ(a.Step, c.Step) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(a.Lo, c.Lo) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(a.Hi, c.Hi) << c.lo << " " << c.hi;
    EXPECT_LE(a.Ticks(), c.max);
  }
}

TEST(ZeroAlignedAxes, BothZerosAtTheSameHeight) {
  struct TCase {
    double aLo, aHi, bLo, bHi;
  };
  // P and dP/dx of the default case, of a strong suction, of P all positive.
  const TCase cases[] = {{-2.9e-7, 28.84, -180, 61}, {-3000, 200, -20, 900}, {5, 10, -1, 1}, {0, 1, 0, 0}};
  for (const TCase& c : cases) {
    const TAlignedAxes x = ZeroAlignedAxes(c.aLo, c.aHi, c.bLo, c.bHi, 8);
    SCOPED_TRACE(testing::Message() << c.aLo << " " << c.aHi << " " << c.bLo << " " << c.bHi);
    EXPECT_LE(x.A.Lo, std::min(c.aLo, 0.0));
    EXPECT_GE(x.A.Hi, c.aHi);
    EXPECT_LE(x.B.Lo, std::min(c.bLo, 0.0));
    EXPECT_GE(x.B.Hi, c.bHi);
    EXPECT_LE(x.A.Ticks(), 8);
    EXPECT_EQ(x.A.Ticks(), x.B.Ticks());
    EXPECT_DOUBLE_EQ(-x.A.Lo / (x.A.Hi - x.A.Lo), -x.B.Lo / (x.B.Hi - x.B.Lo));
  }
  // The default case's P and dP/dx, with the chart's room around them, each
  // fill at least half of their axis.
  const TAlignedAxes d = ZeroAlignedAxes(-0.87, 29.7, -187, 68, 8);
  EXPECT_GE(29.7 + 0.87, 0.5 * (d.A.Hi - d.A.Lo)) << d.A.Lo << " " << d.A.Hi;
  EXPECT_GE(68 + 187, 0.5 * (d.B.Hi - d.B.Lo)) << d.B.Lo << " " << d.B.Hi;
}

}  // namespace
}  // namespace rollcoater

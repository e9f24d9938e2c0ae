// The extended type on every platform: the bits of the program's decimal
// constants and of results at the edges of the format, and its faults as the
// float checks see them. The expected bits are the x87's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/extended.h"
#include "model/float_check.h"

namespace rollcoater {
namespace {

// "sign-exponent:significand" of the 80-bit format.
std::string Bits(TExtended x) {
  std::uint64_t m;
  std::uint16_t se;
#if ROLLCOATER_EXTENDED_IS_SOFT
  m = x.Significand();
  se = x.SignExponent();
#else
  std::memcpy(&m, &x, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + sizeof m, sizeof se);
#endif
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", se, static_cast<unsigned long long>(m));
  return buf;
}

TEST(Extended, DecimalConstantsAreRoundedOnceToTheFormat) {
  // A host with a wider long double rounds the literal twice; none of these
  // lies near enough to a halfway point for that to matter.
  struct Row {
    TExtended value;
    const char* bits;
  } rows[] = {
      {TExtended(0.29289321881L), "3ffd:95f6199804aba4cc"}, {TExtended(0.12132034356L), "3ffb:f876ccdf6ffe46ee"},
      {TExtended(0.58578643763L), "3ffe:95f619980faa64bc"}, {TExtended(1.7071067812L), "3fff:da82799a045476c5"},
      {TExtended(-4.1213203436L), "c001:83e1db33833f5914"}, {TExtended(3.4142135624L), "4000:da82799a045476c5"},
      {TExtended(0.01L), "3ff8:a3d70a3d70a3d70a"},          {TExtended(0.1L), "3ffb:cccccccccccccccd"},
      {TExtended(1e-9L), "3fe1:89705f4136b4a597"},          {TExtended(0.6L), "3ffe:999999999999999a"},
      {TExtended(6000.5L), "400b:bb84000000000000"},         {TExtended(1 + 1.0L / 64), "3fff:8200000000000000"},
  };
  for (const Row& r : rows) EXPECT_EQ(Bits(r.value), r.bits) << static_cast<double>(r.value);
}

TEST(Extended, PowersOfTenAreRoundedOnce) {
  TExtended product = 1;
  for (int n = 0; n <= 27; ++n, product = product * 10) EXPECT_EQ(Bits(PowerOfTen(n)), Bits(product)) << n;  // exact
  EXPECT_EQ(Bits(PowerOfTen(43)), "408d:e596b7b0c643c719");  // glibc's powl is an ulp above
  EXPECT_EQ(Bits(PowerOfTen(300)), "43e3:bf21e44003acdd2d");
  EXPECT_EQ(Bits(PowerOfTen(4000)), "73e6:d1ba8323fe558c61");
}

TEST(Extended, ResultsAtTheEdgesOfTheFormat) {
  volatile double tiny = 1e-300, three = 3, big = 1e300, zero = 0, minusOne = -1;
  const TExtended t = TExtended(tiny);
  // (1e-300)^16 2^-450 / 3: far below the double range, a subnormal of the extended format.
  TExtended small = t;
  for (int i = 0; i < 4; ++i) small = small * small;
  small = small * ScaleByPowerOfTwo(TExtended(1), -450) / TExtended(three);
  EXPECT_EQ(Bits(small), "0000:00011e0fc50c2b34");
  EXPECT_EQ(Bits(ScaleByPowerOfTwo(TExtended(1), -16445)), "0000:0000000000000001");  // the smallest subnormal
  EXPECT_EQ(Bits(ScaleByPowerOfTwo(TExtended(1), -16446)), "0000:0000000000000000");  // half of it: a tie, to even
  EXPECT_EQ(Bits(ScaleByPowerOfTwo(TExtended(3), -16447)), "0000:0000000000000001");  // 3/4 of it rounds up
  EXPECT_EQ(Bits(Sqrt(TExtended(2))), "3fff:b504f333f9de6484");
  EXPECT_EQ(Bits(TExtended(1) / TExtended(three)), "3ffd:aaaaaaaaaaaaaaab");
  EXPECT_EQ(Bits(TExtended(big) * big * big * big * big * big * big * big * big * big * big * big * big * big * big * big * big),
            "7fff:8000000000000000");  // overflow
  ClearFloatFlags();
  EXPECT_EQ(static_cast<double>(TExtended(big) * big), HUGE_VAL);  // beyond the double range: overflow on the store
  EXPECT_EQ(PendingFloatFault(), TFloatFault::Overflow);
  ClearFloatFlags();
  EXPECT_EQ(RoundToInteger(TExtended(2.5)), 2);
  EXPECT_EQ(RoundToInteger(TExtended(-3.5)), -4);
  const TExtended q = TExtended(1) / TExtended(zero);
  EXPECT_TRUE(IsInf(q));
  EXPECT_TRUE(FloatErrorIn(q));
  EXPECT_EQ(PendingFloatFault(), TFloatFault::DivisionByZero);
  ClearFloatFlags();
  EXPECT_FALSE(FloatErrorPending());
  const TExtended root = Sqrt(TExtended(minusOne));
  EXPECT_TRUE(IsNaN(root));
  EXPECT_EQ(Bits(root), "ffff:c000000000000000");  // the default NaN
  EXPECT_EQ(PendingFloatFault(), TFloatFault::Invalid);
  ClearFloatFlags();
}

}  // namespace
}  // namespace rollcoater

#include "model/elementary.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "model/extended.h"

namespace rollcoater {

namespace {

using T = TExtended;

// The extended constants below are written with 64 significant bits, so that
// every platform reads the same bits: ln 2 rounded once. ln2/64 is split as
// Ln2Hi + Ln2Lo, doubles with 35 bits in Ln2Hi, so that i Ln2Hi is exact in
// double for |i| < 2^18.
constexpr T Ln2 = T(0xb17217f7d1cf79acp-64L);
constexpr T HalfLn2 = T(0xb17217f7d1cf79acp-65L);
constexpr double Ln2Hi = 0x1.62e42fefc0000p-7, Ln2Lo = -0x1.c610ca86c3899p-43;
constexpr double SixtyFourOverLn2 = 0x1.71547652b82fep+6;  // only picks i
constexpr double SqrtHalf = 0.70710678118654752440;

// 1/j!, j = 2 .. 15.
constexpr std::array<T, 14> C{
    T(0x8000000000000000p-64L), T(0xaaaaaaaaaaaaaaabp-66L), T(0xaaaaaaaaaaaaaaabp-68L), T(0x8888888888888889p-70L),
    T(0xb60b60b60b60b60bp-73L), T(0xd00d00d00d00d00dp-76L), T(0xd00d00d00d00d00dp-79L), T(0xb8ef1d2ab6399c7dp-82L),
    T(0x93f27dbbc4fae397p-85L), T(0xd7322b3faa271c7fp-89L), T(0x8f76c77fc6c4bdaap-92L), T(0xb092309d43684be5p-96L),
    T(0xc9cba54603e4e906p-100L), T(0xd73f9f399dc0f88fp-104L)};

// 2/(2j + 1), j = 1 .. 12.
constexpr std::array<T, 12> D{
    T(0xaaaaaaaaaaaaaaabp-64L), T(0xcccccccccccccccdp-65L), T(0x9249249249249249p-65L), T(0xe38e38e38e38e38ep-66L),
    T(0xba2e8ba2e8ba2e8cp-66L), T(0x9d89d89d89d89d8ap-66L), T(0x8888888888888889p-66L), T(0xf0f0f0f0f0f0f0f1p-67L),
    T(0xd79435e50d79435ep-67L), T(0xc30c30c30c30c30cp-67L), T(0xb21642c8590b2164p-67L), T(0xa3d70a3d70a3d70ap-67L)};

// e^r - 1 for |r| <= ln2/2 (and a little beyond): r + r^2/2! + ... + r^15/15!,
// whose remainder is below 2^-67 |r| there; relative error about 2^-63. The
// sum in pairs and powers r^2, r^4, r^8 (Estrin) rather than one long chain.
T ExpMinusOneNearZero(T r) {
  const T r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
  const T p = ((C[0] + C[1] * r) + (C[2] + C[3] * r) * r2) + ((C[4] + C[5] * r) + (C[6] + C[7] * r) * r2) * r4 +
              (((C[8] + C[9] * r) + (C[10] + C[11] * r) * r2) + (C[12] + C[13] * r) * r4) * r8;
  return r + r2 * p;
}

// log((1 + s)/(1 - s)) = 2 atanh s = 2 s (1 + s^2/3 + s^4/5 + ...) for
// s = num/den, |s| <= 3 - 2 sqrt2 (0.1716) and a little beyond: the series to
// s^25, whose remainder is below 2^-70 of the sum there; relative error about 2^-63.
T LogOfRatio(T num, T den) {
  const T s = num / den, z = s * s, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
  const T p = ((D[0] + D[1] * z) + (D[2] + D[3] * z) * z2) + ((D[4] + D[5] * z) + (D[6] + D[7] * z) * z2) * z4 +
              ((D[8] + D[9] * z) + (D[10] + D[11] * z) * z2) * z8;
  return (s + s) + s * (z * p);
}

// log m for m in [sqrt(1/2), sqrt 2): m - 1 is exact, m + 1 rounded at most once.
T LogNearOne(T m) { return LogOfRatio(m - 1, m + 1); }

// e^r - 1 for |r| <= ln2/128 (and a little beyond), within 2^-66 (absolute):
// r in the extended type plus the rest of the Taylor series to r^7 (below
// 2^-16) in double.
T ExpMinusOneTiny(T r) {
  const double d = static_cast<double>(r);
  return r + T(d * d * (0.5 + d * (1.0 / 6 + d * (1.0 / 24 + d * (1.0 / 120 + d * (1.0 / 720 + d / 5040))))));
}

// log(1 + r) for |r| <= 2^-7, within 2^-66 (absolute): r in the extended type
// plus the rest of the Taylor series to r^10 (below 2^-15) in double.
T LogOnePlusTiny(T r) {
  const double d = static_cast<double>(r);
  return r + T(d * d *
               (-0.5 + d * (1.0 / 3 + d * (-0.25 + d * (0.2 + d * (-1.0 / 6 + d * (1.0 / 7 + d * (-0.125 + d * (1.0 / 9 - d / 10)))))))));
}

// The integer nearest to x (ties to even), |x| < 2^51: adding 1.5 2^52 leaves
// no fraction bits.
double NearestInteger(double x) {
  constexpr double Shifter = 0x1.8p52;
  return (x + Shifter) - Shifter;
}

// 2^n exactly, |n| <= 2044: two powers of two of the double format.
T TwoToThe(int n) {
  auto power = [](int e) { return T(std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52)); };
  return power(n / 2) * power(n - n / 2);
}

// The bits of a finite x > 0 with a normal exponent field: subnormals scaled
// by 2^64, which `shift` takes back.
std::uint64_t NormalBits(double x, int& shift) {
  shift = 0;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  if ((bits >> 52) == 0) {
    bits = std::bit_cast<std::uint64_t>(x * 0x1p64);
    shift = -64;
  }
  return bits;
}
constexpr std::uint64_t FractionBits = (std::uint64_t{1} << 52) - 1;

// The exponent k with x 2^-k in [sqrt(1/2), sqrt 2), for a finite x > 0.
int ExponentNearOne(double x) {
  int shift;
  const std::uint64_t bits = NormalBits(x, shift);
  constexpr std::uint64_t SqrtTwoFraction = 0x6a09e667f3bcdULL;  // sqrt 2 = 1.6a09e667f3bcd... (hex)
  return shift + static_cast<int>(bits >> 52) - 1023 + ((bits & FractionBits) >= SqrtTwoFraction ? 1 : 0);
}

// Made once from the series above, so they are the same bits everywhere.
// Exp: 2^(j/64), j = 0 .. 63. Log: for m in [1 + j/128, 1 + (j+1)/128), Inverse
// is 1/m to 11 bits, so that m Inverse is exact and within 2^-7 of 1, and
// LogInverse = -log(Inverse).
struct TTables {
  std::array<T, 64> TwoToFraction;
  std::array<double, 128> Inverse;
  std::array<T, 128> LogInverse;
};

TTables MakeTables() {
  TTables t;
  for (int j = 0; j < 64; ++j) {
    // 2^(j/64) = e^(j ln2/64), or 2 e^(j ln2/64 - ln2) beyond 2^(1/2), within the series' range.
    const T r = T(j) * Ln2 / 64;
    t.TwoToFraction[j] = j < 32 ? 1 + ExpMinusOneNearZero(r) : 2 * (1 + ExpMinusOneNearZero(r - Ln2));
  }
  for (int j = 0; j < 128; ++j) {
    // 1 for the first, so that log 2^k is k ln2 and powers of 2 stay exact; exact operations on doubles.
    const double inverse = j == 0 ? 1.0 : std::round(2048 / (1 + (j + 0.5) / 128)) / 2048;
    t.Inverse[j] = inverse;
    t.LogInverse[j] = inverse < SqrtHalf ? Ln2 - LogNearOne(2 * T(inverse)) : -LogNearOne(T(inverse));
  }
  return t;
}

const TTables& Tables() {
  static const TTables tables = MakeTables();
  return tables;
}

// log x = k ln2 + log m for a finite x > 0, m = x 2^-k in [1, 2); returns log m
// within about 2^-63 (absolute).
T LogOfDouble(double x, int& k) {
  int shift;
  const std::uint64_t bits = NormalBits(x, shift);
  k = shift + static_cast<int>(bits >> 52) - 1023;
  const T m = T(std::bit_cast<double>((bits & FractionBits) | (std::uint64_t{1023} << 52)));
  const int j = static_cast<int>((bits & FractionBits) >> 45);
  const TTables& t = Tables();
  return t.LogInverse[j] + LogOnePlusTiny(m * T(t.Inverse[j]) - 1);
}

// e^r 2^n for |r| < 2800, |r/ln2 + n| < 2040: r = (64 i + j) ln2/64 + s, |s| <= ln2/128,
// and e^r = 2^i 2^(j/64) e^s (Cody and Waite: r - (64 i + j) Ln2Hi is exact).
// Relative error about 2^-63.
T ExpTimesPowerOfTwo(T r, int n) {
  const double nearest = NearestInteger(static_cast<double>(r) * SixtyFourOverLn2);
  const T s = (r - T(nearest * Ln2Hi)) - T(nearest * Ln2Lo);
  const int ij = static_cast<int>(nearest);
  const T p = Tables().TwoToFraction[ij & 63];
  return (p + p * ExpMinusOneTiny(s)) * TwoToThe((ij >> 6) + n);
}

// A double beyond the range from x >= 1: the conversion raises overflow, as
// the C library's functions do.
double Overflow(T x) { return static_cast<double>(ScaleByPowerOfTwo(x, 4096)); }

// NaN, raising invalid as the C library's functions do outside their domain.
double DomainError(double x) {
  const T zero = T(x) * 0;
  return static_cast<double>(zero / zero);
}

// e^y overflows the double format above this y and rounds to 0 below -ExpUnder.
constexpr double ExpOver = 710, ExpUnder = 746;

}  // namespace

double Power(double x, double a) {
  if (a == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(a)) return x + a;
  if (x < 0) return DomainError(x);
  if (x == 0) return a > 0 ? 0.0 : static_cast<double>(T(1) / Abs(T(x)));  // +inf, division by zero
  if (std::isinf(x)) return a > 0 ? x : 0.0;
  if (std::isinf(a)) return (x > 1) == (a > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  int k;
  const T logM = LogOfDouble(x, k), K = T(k), A = T(a);
  // |a log x| <= |a| (|k| + 1) ln2; only above 1000 ln2 may e^(a log x) leave the range.
  if (std::fabs(a) * (std::abs(k) + 1) > 1000) {
    const T y = A * (K * Ln2 + logM);
    if (y > ExpOver) return Overflow(y);
    if (y < -ExpUnder) return 0;
  }
  // a log x = (a k) ln2 + a log m, with a k exact (53 + 11 bits): an integer j
  // near it goes straight into the exponent (e^(j ln2) = 2^j), and the rest
  // (a k - j) ln2 + a log m, with a k - j exact, is small unless |a| is large.
  const T t = A * K;
  const double j = NearestInteger(static_cast<double>(t));
  return static_cast<double>(ExpTimesPowerOfTwo((t - T(j)) * Ln2 + A * logM, static_cast<int>(j)));
}

double ExpMinusOne(double y) {
  if (std::isnan(y) || y == 0 || y == std::numeric_limits<double>::infinity()) return y + y;  // keeps -0
  if (y > ExpOver) return Overflow(T(y));
  if (y < -64) return -1;  // e^y below 2^-92: -1 is the nearest double
  const T Y = T(y);
  if (Abs(Y) <= HalfLn2) return static_cast<double>(ExpMinusOneNearZero(Y));
  // e^y beyond [1/sqrt 2, sqrt 2]: its rounding costs at most 2.5 times its own relative error.
  return static_cast<double>(ExpTimesPowerOfTwo(Y, 0) - 1);
}

double LogOnePlus(double z) {
  if (std::isnan(z) || z == 0 || z == std::numeric_limits<double>::infinity()) return z + z;  // keeps -0
  if (z <= -1) return z == -1 ? static_cast<double>(T(-1) / (T(z) + 1)) : DomainError(z);  // -inf, division by zero
  const T Z = T(z);
  // 1 + z in [sqrt(1/2), sqrt 2): log(1 + z) = 2 atanh(z/(2 + z)), without forming 1 + z.
  if (z >= SqrtHalf - 1 && z < 1 / SqrtHalf - 1) return static_cast<double>(LogOfRatio(Z, Z + 2));
  // u = 1 + z rounded, c = 1 + z - u exactly (two-sum); log(1 + z) = log u + c/u
  // to far below the last place, as c/u < 2^-64. u 2^-k lies in
  // [sqrt(1/2), sqrt 2) but for the rounding of u to double.
  const T u = Z + 1, back = u - Z;
  const T c = (Z - (u - back)) + (1 - back);
  const int k = ExponentNearOne(static_cast<double>(u));
  const T K = T(k);  // K Ln2 is within 2^-65 of k ln2, relatively
  return static_cast<double>(K * Ln2 + (LogNearOne(u * TwoToThe(-k)) + c / u));
}

}  // namespace rollcoater

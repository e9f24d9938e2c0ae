#pragma once
// TExtended: the type of every extended intermediate, the x87 extended
// format (64-bit significand). It is the native long double where that is the
// x87 format (x86-64 with GCC or Clang, MinGW), and otherwise, or when
// ROLLCOATER_SOFT_EXTENDED is defined, the exact software model TSoftExtended.
// The functions below work on both; their native forms are the <cmath> ones.
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/soft_extended.h"

#if defined(ROLLCOATER_SOFT_EXTENDED) || !defined(__LDBL_MANT_DIG__) || __LDBL_MANT_DIG__ != 64
#define ROLLCOATER_EXTENDED_IS_SOFT 1
#else
#define ROLLCOATER_EXTENDED_IS_SOFT 0
static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format");
#endif

namespace rollcoater {

inline double Abs(double x) { return std::fabs(x); }
inline bool IsNaN(double x) { return std::isnan(x); }
inline bool IsInf(double x) { return std::isinf(x); }
inline bool IsFinite(double x) { return std::isfinite(x); }
inline bool SignBit(double x) { return std::signbit(x); }

#if ROLLCOATER_EXTENDED_IS_SOFT

using TExtended = TSoftExtended;

inline bool IsNaN(TExtended x) { return x.IsNaN(); }
inline bool IsInf(TExtended x) { return x.IsInf(); }
inline bool IsFinite(TExtended x) { return x.IsFinite(); }
inline bool SignBit(TExtended x) { return x.SignBit(); }
// The larger; a NaN loses to a number (fmax).
inline TExtended Max(TExtended a, TExtended b) {
  if (a.IsNaN()) return b;
  if (b.IsNaN()) return a;
  return a < b ? b : a;
}
inline TExtended CopySign(TExtended x, TExtended sign) {
  return TExtended::FromBits(static_cast<std::uint16_t>((x.SignExponent() & 0x7FFF) | (sign.SignExponent() & 0x8000)),
                             x.Significand());
}
inline std::int64_t RoundToInteger(TExtended x) { return x.RoundToInteger(); }
inline TExtended ScaleByPowerOfTwo(TExtended x, int n) { return x.ScaleByPowerOfTwo(n); }
inline TExtended ExtendedInfinity() { return TExtended::Infinity(); }
// The flags the model raised (FE_* bits); the processor's flags hold the rest.
inline int ExtendedFlags() { return SoftExtendedFlags; }
inline void SetExtendedFlags(int flags) { SoftExtendedFlags = flags; }

#else

using TExtended = long double;

inline long double Abs(long double x) { return std::fabs(x); }
inline long double Sqrt(long double x) { return std::sqrt(x); }
inline bool IsNaN(long double x) { return std::isnan(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool IsFinite(long double x) { return std::isfinite(x); }
inline bool SignBit(long double x) { return std::signbit(x); }
inline long double Max(long double a, long double b) { return std::fmax(a, b); }
inline long double CopySign(long double x, long double sign) { return std::copysign(x, sign); }
inline std::int64_t RoundToInteger(long double x) { return std::llrint(x); }
inline long double ScaleByPowerOfTwo(long double x, int n) { return std::ldexp(x, n); }
inline long double ExtendedInfinity() { return std::numeric_limits<long double>::infinity(); }
inline constexpr int ExtendedFlags() { return 0; }
inline void SetExtendedFlags(int) {}

#endif

// 10^n rounded once to the format, for 0 <= n <= 4932 (the finite ones).
TExtended PowerOfTen(int n);

}  // namespace rollcoater

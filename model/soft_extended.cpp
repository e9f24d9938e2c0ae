#include "model/soft_extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace rollcoater {

namespace {

using T = TSoftExtended;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// An operand split into sign, exponent and a significand with its top bit
// set; a subnormal gets an exponent below 1. Only for finite nonzero values.
struct TParts {
  std::uint16_t sign;
  int e;
  std::uint64_t m;
};

TParts Split(T x) {
  const int e = x.SignExponent() & T::MaxExponent;
  const std::uint16_t sign = x.SignExponent() & 0x8000;
  if (e != 0) return {sign, e, x.Significand()};
  const int z = std::countl_zero(x.Significand());
  return {sign, 1 - z, x.Significand() << z};
}

bool IsZero(T x) { return (x.SignExponent() & T::MaxExponent) == 0 && x.Significand() == 0; }
bool IsSignalling(T x) { return x.IsNaN() && (x.Significand() & QuietBit) == 0; }
T Quieted(T x) { return T::FromBits(x.SignExponent(), x.Significand() | QuietBit); }
void Raise(int flags) { SoftExtendedFlags |= flags; }

// The x87's NaN result for two operands of which at least one is a NaN: a
// signalling one raises invalid; a quiet NaN wins over a signalling one,
// otherwise the larger significand, then the positive sign.
T PropagateNaN(T a, T b) {
  const bool sa = IsSignalling(a), sb = IsSignalling(b);
  if (sa || sb) Raise(FE_INVALID);
  if (a.IsNaN() && b.IsNaN()) {
    if (sa != sb) return Quieted(sa ? b : a);
    const std::uint64_t ma = a.Significand() | QuietBit, mb = b.Significand() | QuietBit;
    if (ma != mb) return Quieted(ma > mb ? a : b);
    return Quieted(a.SignExponent() <= b.SignExponent() ? a : b);
  }
  return Quieted(a.IsNaN() ? a : b);
}

T Invalid() {
  Raise(FE_INVALID);
  return T::Indefinite();
}


// An estimate in [0, 2^64] as an integer. Converted through int64, since a
// compiler may convert a double of 2^63 or more to uint64 by a conversion that
// raises the processor's invalid flag, which the float checks would then read.
std::uint64_t WholePart(double estimate) {
  if (estimate >= 0x1p64) return ~std::uint64_t{0};
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(estimate * 0.5)) << 1;
}

}  // namespace

// A double estimate of the quotient (off by at most about 2^13), a second one
// from its remainder, then the last unit from the remainder's sign. All
// products are taken modulo 2^128, where the true remainders (below 2^80) fit.
std::uint64_t DivideWideEstimated(std::uint64_t hi, std::uint64_t d, std::uint64_t& remainder) {
  const double inverse = 1.0 / static_cast<double>(static_cast<std::int64_t>(d >> 11));  // 2^11/d
  const double estimate = static_cast<double>(static_cast<std::int64_t>(hi >> 11)) * inverse * 0x1p64;
  const std::uint64_t q1 = WholePart(estimate);
  const TSoftUint128 n = TSoftUint128(hi) << 64;
  const auto r1 = static_cast<TSoftInt128>(n - TSoftUint128(q1) * d);
  const double correction = static_cast<double>(static_cast<std::int64_t>(r1 >> 20)) * inverse * 0x1p9;  // r1/d
  TSoftUint128 q = TSoftUint128(q1) + static_cast<TSoftUint128>(static_cast<TSoftInt128>(static_cast<std::int64_t>(correction)));
  auto r = static_cast<TSoftInt128>(n - q * d);
  while (r < 0) {
    --q;
    r += d;
  }
  while (r >= static_cast<TSoftInt128>(d)) {
    ++q;
    r -= d;
  }
  remainder = static_cast<std::uint64_t>(r);
  return static_cast<std::uint64_t>(q);
}

namespace {

// floor(sqrt(n)) for 2^126 <= n < 2^128: a double estimate (off by at most
// about 2^12), one Newton step r + (n - r^2)/(2r) in double, then the last
// units from the remainder, modulo 2^128 as in DivideWideEstimated.
std::uint64_t IntegerSquareRoot(TSoftUint128 n) {
  const double estimate = std::sqrt(static_cast<double>(static_cast<std::int64_t>(n >> 75)) * 0x1p75);
  const std::uint64_t r0 = WholePart(estimate);
  const auto d0 = static_cast<TSoftInt128>(n - TSoftUint128(r0) * r0);
  const double step = static_cast<double>(static_cast<std::int64_t>(d0 >> 20)) * 0x1p19 / static_cast<double>(static_cast<std::int64_t>(r0 >> 1)) * 0.5;
  TSoftUint128 r = TSoftUint128(r0) + static_cast<TSoftUint128>(static_cast<TSoftInt128>(static_cast<std::int64_t>(step)));
  // n - r^2 < 0: r too large; n - (r+1)^2 >= 0, that is n - r^2 > 2r: too small.
  auto rest = static_cast<TSoftInt128>(n - r * r);
  while (rest < 0) {
    --r;
    rest += static_cast<TSoftInt128>(2 * r + 1);
  }
  while (rest > static_cast<TSoftInt128>(2 * r)) {
    rest -= static_cast<TSoftInt128>(2 * r + 1);
    ++r;
  }
  return static_cast<std::uint64_t>(r);
}

}  // namespace

TSoftExtended TSoftExtended::RoundSlow(std::uint16_t sign, int e, TSoftUint128 s) {
  if (e >= MaxExponent) {
    Raise(FE_OVERFLOW);
    return FromBits(sign | MaxExponent, IntegerBit);
  }
  // Subnormal: the significand lines up with the exponent 1. Underflow when
  // the result is inexact and still tiny after rounding to 64 bits.
  const std::uint64_t top = static_cast<std::uint64_t>(s >> 64), below = static_cast<std::uint64_t>(s);
  const bool reachesNormal = e == 0 && top == ~std::uint64_t{0} && (below > IntegerBit || (below == IntegerBit && (top & 1)));
  const int shift = 1 - e;
  if (shift >= 128) {
    s = s != 0;
  } else {
    const bool lost = (s << (128 - shift)) != 0;
    s = (s >> shift) | TSoftUint128(lost);
  }
  std::uint64_t hi = static_cast<std::uint64_t>(s >> 64);
  const std::uint64_t lo = static_cast<std::uint64_t>(s);
  if (lo > IntegerBit || (lo == IntegerBit && (hi & 1))) ++hi;
  if (lo != 0 && !reachesNormal) Raise(FE_UNDERFLOW);
  // A carry into the top bit makes it the smallest normal number.
  return FromBits(static_cast<std::uint16_t>(sign | (hi >> 63)), hi);
}

TSoftExtended TSoftExtended::SumSlow(TSoftExtended a, TSoftExtended b, std::uint16_t flip) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);  // a NaN keeps its sign
  b.se_ ^= flip;
  if (a.IsInf()) return b.IsInf() && a.SignBit() != b.SignBit() ? Invalid() : a;
  if (b.IsInf()) return b;
  if (IsZero(a) && IsZero(b)) return FromBits(a.se_ & b.se_ & 0x8000, 0);
  if (IsZero(a)) return b;
  if (IsZero(b)) return a;
  const TParts x = Split(a), y = Split(b);
  return SumOfNormalized(x.sign, x.e, x.m, y.sign, y.e, y.m);
}

TSoftExtended TSoftExtended::ProductSlow(TSoftExtended a, TSoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const std::uint16_t sign = (a.se_ ^ b.se_) & 0x8000;
  if (a.IsInf() || b.IsInf()) return IsZero(a) || IsZero(b) ? Invalid() : FromBits(sign | MaxExponent, IntegerBit);
  if (IsZero(a) || IsZero(b)) return FromBits(sign, 0);
  const TParts x = Split(a), y = Split(b);
  return ProductOfNormalized(sign, x.e, x.m, y.e, y.m);
}

TSoftExtended TSoftExtended::QuotientSlow(TSoftExtended a, TSoftExtended b) {
  const std::uint16_t sign = (a.se_ ^ b.se_) & 0x8000;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInf()) return b.IsInf() ? Invalid() : FromBits(sign | MaxExponent, IntegerBit);
  if (b.IsInf()) return FromBits(sign, 0);
  if (IsZero(b)) {
    if (IsZero(a)) return Invalid();
    Raise(FE_DIVBYZERO);
    return FromBits(sign | MaxExponent, IntegerBit);
  }
  if (IsZero(a)) return FromBits(sign, 0);
  const TParts x = Split(a), y = Split(b);
  return QuotientOfNormalized(sign, x.e, x.m, y.e, y.m);
}

int TSoftExtended::CompareSlow(TSoftExtended a, TSoftExtended b, bool ordering) {
  if (a.IsNaN() || b.IsNaN()) {
    if (ordering || IsSignalling(a) || IsSignalling(b)) Raise(FE_INVALID);
    return 2;
  }
  if (IsZero(a) && IsZero(b)) return 0;
  return CompareOrdered(a, b);
}

TSoftExtended Sqrt(TSoftExtended a) {
  using X = TSoftExtended;
  if (a.IsNaN()) return PropagateNaN(a, a);
  if (IsZero(a)) return a;  // sqrt(-0) = -0
  if (a.SignBit()) return Invalid();
  if (a.IsInf()) return a;
  const TParts x = Split(a);
  const int k = x.e - X::Bias;  // a = (m/2^63) 2^k
  // a = n 2^(k - 63 - t) with n = m 2^t and an even power: sqrt(a) = sqrt(n) 2^((k - 63 - t)/2).
  const int t = (k & 1) ? 64 : 63;
  const TSoftUint128 n = TSoftUint128(x.m) << t;
  std::uint64_t r = IntegerSquareRoot(n);
  int e = X::Bias + 63 + (k - 63 - t) / 2;
  // sqrt(n) > r + 1/2 exactly when n - r^2 > r; it never equals r + 1/2.
  if (n - TSoftUint128(r) * r > r && ++r == 0) {
    r = X::IntegerBit;
    ++e;
  }
  return X::FromBits(static_cast<std::uint16_t>(e), r);
}

TSoftExtended TSoftExtended::FromDoubleSlow(std::uint64_t bits) {
  const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if ((bits & 0x7FF0000000000000ULL) != 0) {  // infinity or NaN
    const TSoftExtended x = FromBits(sign | MaxExponent, IntegerBit | (fraction << 11));
    if (IsSignalling(x)) return Quieted((Raise(FE_INVALID), x));
    return x;
  }
  if (fraction == 0) return FromBits(sign, 0);
  const int z = std::countl_zero(fraction);  // a subnormal double is a normal number here
  return FromBits(static_cast<std::uint16_t>(sign | (Bias - 1011 - z)), fraction << z);
}

double TSoftExtended::ToDoubleSlow() const {
  const std::uint64_t sign = static_cast<std::uint64_t>(se_ & 0x8000) << 48;
  if (IsNaN()) {
    if (IsSignalling(*this)) Raise(FE_INVALID);
    return std::bit_cast<double>(sign | 0x7FF8000000000000ULL | ((m_ >> 11) & ((std::uint64_t{1} << 51) - 1)));
  }
  if (IsInf()) return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
  if (IsZero(*this)) return std::bit_cast<double>(sign);
  const TParts x = Split(*this);
  int k = x.e - Bias;  // (m/2^63) 2^k
  if (k >= -1022) {
    std::uint64_t f = x.m >> 11;
    const std::uint64_t rest = x.m & 0x7FF;
    if ((rest > 0x400 || (rest == 0x400 && (f & 1))) && ++f == (std::uint64_t{1} << 53)) {
      f >>= 1;
      ++k;
    }
    if (k > 1023) {
      Raise(FE_OVERFLOW);
      return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
    }
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(k + 1023) << 52) | (f & ((std::uint64_t{1} << 52) - 1)));
  }
  // Subnormal double: the last place is 2^-1074.
  const int shift = 11 + (-1022 - k);
  // Underflow when inexact and still tiny after rounding to 53 bits.
  const std::uint64_t f53 = x.m >> 11, rest53 = x.m & 0x7FF;
  const bool reachesNormal = k == -1023 && f53 == (std::uint64_t{1} << 53) - 1 && (rest53 > 0x400 || (rest53 == 0x400 && (f53 & 1)));
  if (shift > 64) {  // below half the smallest subnormal
    Raise(FE_UNDERFLOW);
    return std::bit_cast<double>(sign);
  }
  const std::uint64_t f = shift == 64 ? 0 : x.m >> shift;
  const std::uint64_t rest = shift == 64 ? x.m : x.m << (64 - shift);
  if (rest != 0 && !reachesNormal) Raise(FE_UNDERFLOW);
  const bool up = rest > IntegerBit || (rest == IntegerBit && (f & 1));
  return std::bit_cast<double>(sign | (f + up));
}

TSoftExtended::operator long double() const {
#if LDBL_MANT_DIG == 64
  long double x = 0;
  std::memcpy(&x, &m_, sizeof m_);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof m_, &se_, sizeof se_);
  return x;
#else
  static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384 && LDBL_MIN_EXP - LDBL_MANT_DIG <= -16445,
                "the host long double must hold every extended value");
  const long double s = SignBit() ? -1.0L : 1.0L;
  if (IsNaN()) return s * __builtin_nanl("");
  if (IsInf()) return s * __builtin_infl();
  if (IsZero(*this)) return s * 0.0L;
  const TParts x = Split(*this);
  return s * std::ldexp(static_cast<long double>(x.m), x.e - Bias - 63);
#endif
}

TSoftExtended::operator std::int64_t() const {
  if (!IsFinite()) return (Raise(FE_INVALID), INT64_MIN);
  if (IsZero(*this)) return 0;
  const TParts x = Split(*this);
  const int k = x.e - Bias;
  if (k < 0) return 0;
  if (k >= 63) {
    if (x.sign && k == 63 && x.m == IntegerBit) return INT64_MIN;
    return (Raise(FE_INVALID), INT64_MIN);
  }
  const auto v = static_cast<std::int64_t>(x.m >> (63 - k));
  return x.sign ? -v : v;
}

TSoftExtended::operator std::uint64_t() const {
  if (!IsFinite()) return (Raise(FE_INVALID), std::uint64_t{1} << 63);
  if (IsZero(*this)) return 0;
  const TParts x = Split(*this);
  const int k = x.e - Bias;
  if (k < 0) return 0;
  if (k >= 64 || x.sign) return (Raise(FE_INVALID), std::uint64_t{1} << 63);
  return x.m >> (63 - k);
}

std::int64_t TSoftExtended::RoundToInteger() const {
  if (!IsFinite()) return (Raise(FE_INVALID), INT64_MIN);
  if (IsZero(*this)) return 0;
  const TParts x = Split(*this);
  const int k = x.e - Bias;
  if (k < -1) return 0;  // below a half
  std::uint64_t v;
  if (k >= 63) {
    v = k == 63 ? x.m : ~std::uint64_t{0};
  } else {
    // The integer part, then the fraction against a half (ties to even).
    const TSoftUint128 scaled = TSoftUint128(x.m) << (k + 1);  // the fraction in the low 64 bits, below one guard bit
    v = static_cast<std::uint64_t>(scaled >> 64);
    const std::uint64_t fraction = static_cast<std::uint64_t>(scaled);
    if (fraction > IntegerBit || (fraction == IntegerBit && (v & 1))) ++v;
  }
  if (x.sign ? v > IntegerBit : v >= IntegerBit) return (Raise(FE_INVALID), INT64_MIN);
  return x.sign ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
}

TSoftExtended TSoftExtended::ScaleByPowerOfTwo(int n) const {
  if (IsNaN()) return PropagateNaN(*this, *this);
  if (!IsFinite() || IsZero(*this)) return *this;
  const TParts x = Split(*this);
  n = n > 70000 ? 70000 : n < -70000 ? -70000 : n;
  return Round(x.sign, x.e + n, TSoftUint128(x.m) << 64);
}

}  // namespace rollcoater

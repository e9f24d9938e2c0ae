#pragma once
// The x87 extended format on 64- and 128-bit integers, for processors whose
// long double is something else: a 64-bit significand with its explicit
// integer bit, a 15-bit exponent (bias 16383) with subnormals, rounding to
// nearest with ties to even, exactly as the x87 rounds at 64-bit precision.
// Invalid operation, division by zero, overflow and underflow set the model's
// own sticky flags (SoftExtendedFlags, in the FE_* bits of <cfenv>), where the
// x87 sets its status word; NaNs follow the x87's rules (the default NaN is the
// negative "real indefinite", a NaN operand's payload is kept).
// The common case (normal operands, a normal result) is inline; zeros,
// subnormals, infinities, NaNs and results out of range go out of line.
#include <bit>
#include <cfenv>
#include <concepts>
#include <cstdint>

namespace rollcoater {

__extension__ typedef unsigned __int128 TSoftUint128;  // GCC's and Clang's
__extension__ typedef __int128 TSoftInt128;

// floor((hi 2^64)/d) and its remainder for hi < d, d >= 2^63, without a
// division instruction: the model's division where the processor has no
// 128-by-64-bit one.
std::uint64_t DivideWideEstimated(std::uint64_t hi, std::uint64_t d, std::uint64_t& remainder);

// The same by the processor's division instruction where it has one.
inline std::uint64_t DivideWide(std::uint64_t hi, std::uint64_t d, std::uint64_t& remainder) {
#if defined(__x86_64__)
  std::uint64_t q, r;
  asm("divq %4" : "=a"(q), "=d"(r) : "a"(std::uint64_t{0}), "d"(hi), "rm"(d));
  remainder = r;
  return q;
#else
  return DivideWideEstimated(hi, d, remainder);
#endif
}

// The faults the model raised since they were last cleared: FE_INVALID,
// FE_DIVBYZERO, FE_OVERFLOW and FE_UNDERFLOW (a tiny inexact result, as the
// x87 with underflow masked). One set per thread, like the processor's flags.
#if defined(__GNUC__)
inline thread_local int SoftExtendedFlags __attribute__((tls_model("initial-exec"))) = 0;
#else
inline thread_local int SoftExtendedFlags = 0;
#endif

class TSoftExtended {
public:
  static constexpr int Bias = 16383;
  static constexpr std::uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs
  static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

  constexpr TSoftExtended() = default;
  static constexpr TSoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    TSoftExtended x;
    x.se_ = signExponent;
    x.m_ = significand;
    return x;
  }
  constexpr std::uint16_t SignExponent() const { return se_; }
  constexpr std::uint64_t Significand() const { return m_; }

  // Exact, as the x87 loads them.
  TSoftExtended(double d) { *this = FromDouble(d); }  // NOLINT: converts like long double
  template <std::integral I>
  constexpr TSoftExtended(I n) {  // NOLINT: converts like long double
    if constexpr (std::is_signed_v<I>) {
      const bool negative = n < 0;
      const std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
      *this = FromUnsigned(u, negative);
    } else {
      *this = FromUnsigned(static_cast<std::uint64_t>(n), false);
    }
  }
  // A constant written as a long double literal: exact where the host's long
  // double is the x87 format, rounded to nearest (ties to even) from a wider one.
  explicit constexpr TSoftExtended(long double x) { *this = FromHost(x); }

  explicit operator double() const {
    const int e = se_ & MaxExponent;
    if (e >= Bias - 1022 && e <= Bias + 1023) [[likely]] {  // a normal double
      std::uint64_t f = m_ >> 11;
      const std::uint64_t rest = m_ & 0x7FF;
      f += static_cast<std::uint64_t>((rest > 0x400) | ((rest == 0x400) & f));
      // f holds the hidden bit, so a carry to 2^53 steps the exponent by itself.
      const std::uint64_t bits = (static_cast<std::uint64_t>(se_ & 0x8000) << 48) +
                                 (static_cast<std::uint64_t>(e - Bias + 1022) << 52) + f;
      if ((bits & 0x7FF0000000000000ULL) != 0x7FF0000000000000ULL) [[likely]] return std::bit_cast<double>(bits);
    }
    return ToDoubleSlow();
  }
  // The host's long double holding the same value (exactly, where the host
  // format has at least 64 significand bits and 15 exponent bits).
  explicit operator long double() const;
  // Truncated towards zero; out of range: invalid, and 2^63 (the x87's integer indefinite).
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;
  explicit operator int() const { return static_cast<int>(static_cast<std::int64_t>(*this)); }

  // Rounded to the nearest integer, halves to even (llrint); out of range as above.
  std::int64_t RoundToInteger() const;

  friend TSoftExtended operator-(TSoftExtended a) { return FromBits(a.se_ ^ 0x8000, a.m_); }
  [[gnu::always_inline]] friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Sum(a, b, 0); }
  [[gnu::always_inline]] friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Sum(a, b, 0x8000); }
  friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
  friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
  TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
  TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
  TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
  TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

  // Comparisons as GCC makes them on the x87: == and != with fucomi (only a
  // signalling NaN raises invalid), the orderings with fcomi (any NaN does).
  friend bool operator==(TSoftExtended a, TSoftExtended b) { return Compare(a, b, false) == 0; }
  friend bool operator<(TSoftExtended a, TSoftExtended b) { return Compare(a, b, true) == -1; }
  friend bool operator>(TSoftExtended a, TSoftExtended b) { return Compare(a, b, true) == 1; }
  friend bool operator<=(TSoftExtended a, TSoftExtended b) {
    const int c = Compare(a, b, true);
    return c == -1 || c == 0;
  }
  friend bool operator>=(TSoftExtended a, TSoftExtended b) {
    const int c = Compare(a, b, true);
    return c == 1 || c == 0;
  }

  friend TSoftExtended Sqrt(TSoftExtended a);

  constexpr bool IsNaN() const { return (se_ & MaxExponent) == MaxExponent && (m_ << 1) != 0; }
  constexpr bool IsInf() const { return (se_ & MaxExponent) == MaxExponent && (m_ << 1) == 0; }
  constexpr bool IsFinite() const { return (se_ & MaxExponent) != MaxExponent; }
  constexpr bool SignBit() const { return (se_ & 0x8000) != 0; }

  // x 2^n, rounded once (ldexp).
  TSoftExtended ScaleByPowerOfTwo(int n) const;

  static constexpr TSoftExtended Infinity() { return FromBits(MaxExponent, IntegerBit); }
  // The x87's default NaN.
  static constexpr TSoftExtended Indefinite() { return FromBits(0xFFFF, 0xC000000000000000ULL); }

  // Rounds sign x s 2^(e - Bias - 127), s >= 2^127 (the top bit set), to the
  // format: the one place where a result is rounded, overflows or turns subnormal.
  static TSoftExtended Round(std::uint16_t sign, int e, TSoftUint128 s) {
    if (e >= 1 && e < MaxExponent) [[likely]] {
      std::uint64_t hi = static_cast<std::uint64_t>(s >> 64);
      const std::uint64_t lo = static_cast<std::uint64_t>(s);
      // Without a branch: which way a result rounds is a coin toss to the predictor.
      hi += static_cast<std::uint64_t>((lo > IntegerBit) | ((lo == IntegerBit) & hi));
      if (hi == 0) [[unlikely]] {  // carried out of the top bit: 2^64 = 2^63 x 2
        hi = IntegerBit;
        if (++e == MaxExponent) return RoundSlow(sign, e, s);
      }
      return FromBits(static_cast<std::uint16_t>(sign | e), hi);
    }
    return RoundSlow(sign, e, s);
  }

private:
  static constexpr TSoftExtended FromUnsigned(std::uint64_t u, bool negative) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (u == 0) return FromBits(sign, 0);
    const int z = std::countl_zero(u);
    return FromBits(static_cast<std::uint16_t>(sign | (Bias + 63 - z)), u << z);
  }
  static TSoftExtended FromDouble(double d) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const int e = static_cast<int>(bits >> 52) & 0x7FF;
    if (e != 0 && e != 0x7FF) [[likely]] {
      return FromBits(static_cast<std::uint16_t>(((bits >> 48) & 0x8000) | (e - 1023 + Bias)),
                      ((bits << 11) | IntegerBit));
    }
    return FromDoubleSlow(bits);
  }
  static TSoftExtended FromDoubleSlow(std::uint64_t bits);

  // Finds the exponent and rounds by exact host arithmetic (powers of two and
  // the split of the significand lose nothing), so it folds at compile time.
  static constexpr TSoftExtended FromHost(long double x) {
    if (x != x) return Indefinite();
    const std::uint16_t sign = (x < 0 || (x == 0 && 1 / x < 0)) ? 0x8000 : 0;
    if (sign) x = -x;
    if (x == 0) return FromBits(sign, 0);
    if (x > 1.18973149535723176502e+4932L) return FromBits(sign | MaxExponent, IntegerBit);
    int e = 0;
    while (x >= 0x1p64L) { x /= 0x1p64L; e += 64; }
    while (x >= 2) { x /= 2; ++e; }
    while (x < 0x1p-64L) { x *= 0x1p64L; e -= 64; }
    while (x < 1) { x *= 2; --e; }
    const long double scaled = x * 0x1p63L;  // [2^63, 2^64)
    std::uint64_t m = static_cast<std::uint64_t>(scaled);
    const long double rest = scaled - static_cast<long double>(m);
    if (rest > 0.5L || (rest == 0.5L && (m & 1))) {
      if (++m == 0) {
        m = IntegerBit;
        ++e;
      }
    }
    if (e + Bias < 1) return FromBits(sign, 0);  // no literal of the program is that small
    return FromBits(static_cast<std::uint16_t>(sign | (e + Bias)), m);
  }

  static TSoftExtended RoundSlow(std::uint16_t sign, int e, TSoftUint128 s);
  double ToDoubleSlow() const;
  static TSoftExtended SumSlow(TSoftExtended a, TSoftExtended b, std::uint16_t flip);
  static TSoftExtended ProductSlow(TSoftExtended a, TSoftExtended b);
  static TSoftExtended QuotientSlow(TSoftExtended a, TSoftExtended b);
  static int CompareSlow(TSoftExtended a, TSoftExtended b, bool ordering);

  // a + b with b's sign flipped by `flip` (0 or 0x8000).
  [[gnu::always_inline]] static TSoftExtended Sum(TSoftExtended a, TSoftExtended b, std::uint16_t flip) {
    const unsigned ea = a.se_ & MaxExponent, eb = b.se_ & MaxExponent;
    if (ea - 1 >= MaxExponent - 1u || eb - 1 >= MaxExponent - 1u) [[unlikely]] return SumSlow(a, b, flip);
    return SumOfNormalized(a.se_ & 0x8000, static_cast<int>(ea), a.m_, (b.se_ ^ flip) & 0x8000, static_cast<int>(eb), b.m_);
  }

public:
  // Sum of sign m 2^(e - Bias - 63) for two finite nonzero operands whose
  // significands have the top bit set; e may lie below 1 (a subnormal, normalized).
  static TSoftExtended SumOfNormalized(std::uint16_t signA, int ea, std::uint64_t ma, std::uint16_t signB, int eb,
                                       std::uint64_t mb) {
    // |a| >= |b| from here; selections rather than branches, as above.
    const bool swap = ea < eb || (ea == eb && ma < mb);
    const std::uint16_t sign = swap ? signB : signA;
    const int eHigh = swap ? eb : ea, eLow = swap ? ea : eb;
    const std::uint64_t mHigh = swap ? mb : ma, mLow = swap ? ma : mb;
    const int d = eHigh - eLow < 127 ? eHigh - eLow : 127;
    // Both significands one place below the top of 128 bits, so that the sum
    // cannot carry out; the bits shifted out of b leave a sticky bit.
    const TSoftUint128 A = TSoftUint128(mHigh) << 63;
    const TSoftUint128 full = TSoftUint128(mLow) << 63;
    const TSoftUint128 shifted = full >> d;
    const TSoftUint128 B = shifted | TSoftUint128((shifted << d) != full);
    // b negated in two's complement when the signs differ.
    const TSoftUint128 negate = -TSoftUint128(signA != signB);
    const TSoftUint128 s = A + ((B ^ negate) - negate);
    if (s == 0) [[unlikely]] return FromBits(0, 0);  // x - x = +0 when rounding to nearest
    ea = eHigh;
    signA = sign;
    const std::uint64_t hi = static_cast<std::uint64_t>(s >> 64);
    const int z = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(s));
    return Round(signA, ea + 1 - z, s << z);
  }

  // Quotient of two operands as above.
  static TSoftExtended QuotientOfNormalized(std::uint16_t sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb) {
    std::uint64_t r;
    if (ma >= mb) {
      // ma/mb in [1, 2): 65 quotient bits, the last one the guard bit.
      const std::uint64_t q = DivideWide(ma - mb, mb, r);
      const TSoftUint128 s = (TSoftUint128(1) << 127) | (TSoftUint128(q) << 63) | TSoftUint128(r != 0);
      return Round(sign, ea - eb + Bias, s);
    }
    const std::uint64_t q = DivideWide(ma, mb, r);  // [2^63, 2^64)
    // The remainder against half the divisor: above, at or below the halfway point.
    const TSoftUint128 twice = TSoftUint128(r) << 1;
    const std::uint64_t rest = twice > mb ? 0xC000000000000000ULL : twice == mb ? IntegerBit : r != 0 ? 1 : 0;
    return Round(sign, ea - eb + Bias - 1, (TSoftUint128(q) << 64) | rest);
  }

  // Product of two operands as above.
  static TSoftExtended ProductOfNormalized(std::uint16_t sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb) {
    TSoftUint128 p = TSoftUint128(ma) * mb;  // [2^126, 2^128)
    const int z = static_cast<int>(1 - (p >> 127));
    return Round(sign, ea + eb - Bias + 1 - z, p << z);
  }

private:
  // -1, 0, 1, or 2 for unordered; `ordering` raises invalid for any NaN.
  static int Compare(TSoftExtended a, TSoftExtended b, bool ordering) {
    const unsigned ea = a.se_ & MaxExponent, eb = b.se_ & MaxExponent;
    if (ea == MaxExponent || eb == MaxExponent || ea == 0 || eb == 0) [[unlikely]] return CompareSlow(a, b, ordering);
    return CompareOrdered(a, b);
  }
  static int CompareOrdered(TSoftExtended a, TSoftExtended b) {
    const bool na = a.SignBit(), nb = b.SignBit();
    if (na != nb) return na ? -1 : 1;
    const TSoftUint128 ka = (TSoftUint128(a.se_ & MaxExponent) << 64) | a.m_;
    const TSoftUint128 kb = (TSoftUint128(b.se_ & MaxExponent) << 64) | b.m_;
    if (ka == kb) return 0;
    return (ka < kb) != na ? -1 : 1;
  }


  std::uint64_t m_ = 0;
  std::uint16_t se_ = 0;
};

inline TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
  using T = TSoftExtended;
  const unsigned ea = a.se_ & T::MaxExponent, eb = b.se_ & T::MaxExponent;
  if (ea - 1 >= T::MaxExponent - 1u || eb - 1 >= T::MaxExponent - 1u) [[unlikely]] return T::ProductSlow(a, b);
  return T::ProductOfNormalized((a.se_ ^ b.se_) & 0x8000, static_cast<int>(ea), a.m_, static_cast<int>(eb), b.m_);
}

inline TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
  using T = TSoftExtended;
  const unsigned ea = a.se_ & T::MaxExponent, eb = b.se_ & T::MaxExponent;
  if (ea - 1 >= T::MaxExponent - 1u || eb - 1 >= T::MaxExponent - 1u) [[unlikely]] return T::QuotientSlow(a, b);
  return T::QuotientOfNormalized((a.se_ ^ b.se_) & 0x8000, static_cast<int>(ea), a.m_, static_cast<int>(eb), b.m_);
}

// The square root, rounded once.
TSoftExtended Sqrt(TSoftExtended a);

// 10^n (n >= 0) rounded once; from the exact integer 5^n.
TSoftExtended ExactPowerOfTen(int n);

inline TSoftExtended Abs(TSoftExtended x) { return TSoftExtended::FromBits(x.SignExponent() & 0x7FFF, x.Significand()); }

}  // namespace rollcoater

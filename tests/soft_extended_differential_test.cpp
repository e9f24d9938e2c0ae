// The software model of the extended format against the x87 itself: 10^7
// random operand pairs per operation and the hard cases, bit for bit, and the
// three faults flag for flag. Built only where long double is the x87 format.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/extended.h"

namespace rollcoater {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 is the reference");

using S = TSoftExtended;
constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
constexpr long RandomPairs = 10'000'000;

long double Native(S x) { return static_cast<long double>(x); }  // the same 80 bits

S Soft(long double x) {
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &x, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + sizeof m, sizeof se);
  return S::FromBits(se, m);
}

std::string Hex(S x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", x.SignExponent(), static_cast<unsigned long long>(x.Significand()));
  return buf;
}

// Values of every kind, weighted towards the edges: random significands with
// exponents anywhere, near 1, near the ends of the range and of the double
// range; zeros, subnormals, infinities, quiet and signalling NaNs.
class TOperands {
public:
  explicit TOperands(std::uint64_t seed) : rng_(seed) {}

  S Next() {
    const std::uint64_t r = rng_();
    const std::uint16_t sign = (r & 1) ? 0x8000u : 0u;
    const std::uint64_t m = rng_() | S::IntegerBit;
    switch ((r >> 1) % 16) {
      case 0: return S::FromBits(static_cast<std::uint16_t>(sign | (1 + (r >> 8) % 0x7FFE)), m);  // anywhere
      case 1: return (r >> 8) % 2 ? S::FromBits(sign, m >> (1 + (r >> 20) % 63))                          // subnormals
                                  : S::FromBits(static_cast<std::uint16_t>(sign | (1 + (r >> 9) % 70)), m);  // bottom
      case 2: return S::FromBits(static_cast<std::uint16_t>(sign | (0x7FFE - (r >> 8) % 70)), m);  // top
      case 3: return Special(r >> 8);
      case 4: return S::FromBits(static_cast<std::uint16_t>(sign | (S::Bias - 1086 + (r >> 8) % 80)), m);  // double subnormals
      case 5: return S::FromBits(static_cast<std::uint16_t>(sign | (S::Bias + 1000 + (r >> 8) % 48)), m);  // double overflow
      case 6: return S::FromBits(static_cast<std::uint16_t>(sign | S::Bias), (r >> 8) % 2 ? S::IntegerBit | (r >> 50) : m);  // near 1
      default: return S::FromBits(static_cast<std::uint16_t>(sign | (S::Bias - 40 + (r >> 8) % 80)), m);  // near 1
    }
  }

  // A second operand close to the first in exponent, often sharing its high
  // bits, so that sums cancel and carry, and quotients land near 1.
  S Near(S a) {
    const std::uint64_t r = rng_();
    if (r % 4 == 0) return Next();
    const int e = (a.SignExponent() & 0x7FFF) + static_cast<int>((r >> 2) % 130) - 65;
    if (e <= 0 || e >= 0x7FFF) return Next();
    const std::uint64_t m = (r >> 9) % 2 ? a.Significand() ^ (rng_() >> ((r >> 10) % 64)) : rng_();
    return S::FromBits(static_cast<std::uint16_t>(((r >> 16) & 0x8000) | e), m | S::IntegerBit);
  }

  static S Special(std::uint64_t r) {
    const std::uint16_t sign = (r & 1) ? 0x8000u : 0u;
    switch ((r >> 1) % 12) {
      case 0: return S::FromBits(sign, 0);
      case 1: return S::FromBits(sign, 1);                                          // smallest subnormal
      case 2: return S::FromBits(sign, S::IntegerBit - 1);                           // largest subnormal
      case 3: return S::FromBits(sign | 1, S::IntegerBit);                           // smallest normal
      case 4: return S::FromBits(sign | 0x7FFE, ~std::uint64_t{0});                  // largest
      case 5: return S::FromBits(sign | 0x7FFF, S::IntegerBit);                      // infinity
      case 6: return S::FromBits(sign | 0x7FFF, 0xC000000000000000ULL | (r >> 12));  // quiet NaN
      case 7: return S::FromBits(sign | 0x7FFF, S::IntegerBit | ((r >> 12) | 1));    // signalling NaN
      case 8: return S::FromBits(sign | S::Bias, S::IntegerBit);                     // 1
      case 9: return S::FromBits(sign | 0x7FFE, S::IntegerBit);
      case 10: return S::FromBits(sign | (S::Bias + 1024), S::IntegerBit);           // 2^1024
      default: return S::FromBits(sign | (S::Bias - 1075), S::IntegerBit);           // half the smallest double
    }
  }

  std::uint64_t Raw() { return rng_(); }

private:
  std::mt19937_64 rng_;
};

// The x87's result and flags for f on the operands, after the flags are cleared.
template <typename F>
int HardwareFlags(F&& f) {
  std::feclearexcept(FE_ALL_EXCEPT);
  f();
  return std::fetestexcept(Faults);
}

template <typename F>
int ModelFlags(F&& f) {
  SoftExtendedFlags = 0;
  f();
  return SoftExtendedFlags & Faults;
}

// Counts the disagreements of one binary operation over a set of pairs, reporting the first few.
struct TTally {
  long failures = 0;
  void Note(const std::string& what) {
    if (++failures <= 10) ADD_FAILURE() << what;
  }
};

using TBinaryHard = long double (*)(long double, long double);
using TBinarySoft = S (*)(S, S);

long double AddHard(long double a, long double b) { return a + b; }
long double SubHard(long double a, long double b) { return a - b; }
long double MulHard(long double a, long double b) { return a * b; }
long double DivHard(long double a, long double b) { return a / b; }
S AddSoft(S a, S b) { return a + b; }
S SubSoft(S a, S b) { return a - b; }
S MulSoft(S a, S b) { return a * b; }
S DivSoft(S a, S b) { return a / b; }

void CheckBinary(const char* name, TBinaryHard hard, TBinarySoft soft, S a, S b, TTally& tally) {
  volatile long double va = Native(a), vb = Native(b);
  volatile long double hr = 0;
  const int hf = HardwareFlags([&] { hr = hard(va, vb); });
  S sr;
  const int sf = ModelFlags([&] { sr = soft(a, b); });
  const S h = Soft(hr);
  if (h.SignExponent() != sr.SignExponent() || h.Significand() != sr.Significand() || hf != sf)
    tally.Note(std::string(name) + "(" + Hex(a) + ", " + Hex(b) + "): x87 " + Hex(h) + " flags " + std::to_string(hf) +
               ", model " + Hex(sr) + " flags " + std::to_string(sf));
}

struct TBinaryOp {
  const char* name;
  TBinaryHard hard;
  TBinarySoft soft;
};
constexpr TBinaryOp BinaryOps[] = {{"+", AddHard, AddSoft}, {"-", SubHard, SubSoft}, {"*", MulHard, MulSoft}, {"/", DivHard, DivSoft}};

TEST(SoftExtendedAgainstX87, RandomPairsOfEveryOperation) {
  for (const TBinaryOp& op : BinaryOps) {
    SCOPED_TRACE(op.name);
    TOperands gen(12345);
    TTally tally;
    for (long i = 0; i < RandomPairs && tally.failures < 10; ++i) {
      const S a = gen.Next();
      CheckBinary(op.name, op.hard, op.soft, a, i % 2 ? gen.Near(a) : gen.Next(), tally);
    }
    EXPECT_EQ(tally.failures, 0);
  }
}

// Every pair of the special values, and the rounding edges: ties of the sum,
// products and quotients at the overflow threshold and across the subnormal range.
TEST(SoftExtendedAgainstX87, HardCases) {
  std::vector<S> values;
  for (std::uint64_t r = 0; r < 24; ++r) values.push_back(TOperands::Special(r * 2) /* positive */);
  for (std::uint64_t r = 0; r < 24; ++r) values.push_back(TOperands::Special(r * 2 + 1));
  for (int k : {63, 64, 65}) {
    values.push_back(S::FromBits(static_cast<std::uint16_t>(S::Bias - k), S::IntegerBit));      // 2^-k: ties with 1
    values.push_back(S::FromBits(static_cast<std::uint16_t>(S::Bias - k), S::IntegerBit | 1));  // just above
    values.push_back(S::FromBits(static_cast<std::uint16_t>(S::Bias - k), 0xC000000000000000ULL));
  }
  values.push_back(S::FromBits(S::Bias, S::IntegerBit | 1));                     // 1 + ulp
  values.push_back(S::FromBits(S::Bias, ~std::uint64_t{0}));                      // 2 - ulp
  values.push_back(S::FromBits(0x7FFE - S::Bias + 1, S::IntegerBit));              // ~1/largest
  values.push_back(S::FromBits(S::Bias + 0x3FFF, ~std::uint64_t{0}));             // sqrt of the largest
  values.push_back(S::FromBits(S::Bias - 0x2000, S::IntegerBit | 0x5555));        // sqrt of the smallest range
  values.push_back(S::FromBits(S::Bias - 8222, 0xB504F333F9DE6484ULL));           // products near the subnormal edge
  values.push_back(S::FromBits(S::Bias + 8191, 0xB504F333F9DE6484ULL));           // products near the overflow edge
  TTally tally;
  for (const TBinaryOp& op : BinaryOps)
    for (const S a : values)
      for (const S b : values) CheckBinary(op.name, op.hard, op.soft, a, b, tally);
  // Ties of the sum at every exponent distance: a + b with b's last bit half of a's ulp.
  TOperands gen(777);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t r = gen.Raw();
    const int ea = static_cast<int>(100 + r % 0x7F00);
    const S a = S::FromBits(static_cast<std::uint16_t>(ea | ((r >> 20) & 0x8000)), gen.Raw() | S::IntegerBit);
    const int d = static_cast<int>((r >> 16) % 70);
    const S b = S::FromBits(static_cast<std::uint16_t>((ea - d) | ((r >> 40) & 0x8000)), S::IntegerBit | (gen.Raw() >> (r >> 48) % 64 << 1) | 1);
    CheckBinary("+", AddHard, AddSoft, a, b, tally);
    CheckBinary("-", SubHard, SubSoft, a, b, tally);
    // Subnormal and overflowing products and quotients.
    const S c = S::FromBits(static_cast<std::uint16_t>(((r >> 8) & 0x8000) | (S::Bias - 8180 + (r >> 24) % 400)), gen.Raw() | S::IntegerBit);
    const S small = S::FromBits(static_cast<std::uint16_t>(S::Bias - 8200 + (r >> 36) % 400), gen.Raw() | S::IntegerBit);
    const S large = S::FromBits(static_cast<std::uint16_t>(S::Bias + 8180 + (r >> 36) % 20), gen.Raw() | S::IntegerBit);
    CheckBinary("*", MulHard, MulSoft, c, small, tally);
    CheckBinary("*", MulHard, MulSoft, -c, large, tally);
    CheckBinary("/", DivHard, DivSoft, small, -large, tally);
    CheckBinary("/", DivHard, DivSoft, large, small, tally);
  }
  EXPECT_EQ(tally.failures, 0);
}

void CheckSqrt(S a, TTally& tally) {
  volatile long double va = Native(a);
  volatile long double hr = 0;
  const int hf = HardwareFlags([&] { hr = std::sqrt(va); });
  S sr;
  const int sf = ModelFlags([&] { sr = Sqrt(a); });
  const S h = Soft(hr);
  if (h.SignExponent() != sr.SignExponent() || h.Significand() != sr.Significand() || hf != sf)
    tally.Note("sqrt(" + Hex(a) + "): x87 " + Hex(h) + " flags " + std::to_string(hf) + ", model " + Hex(sr) + " flags " +
               std::to_string(sf));
}

TEST(SoftExtendedAgainstX87, SquareRoots) {
  TTally tally;
  TOperands gen(99);
  for (long i = 0; i < RandomPairs && tally.failures < 10; ++i) CheckSqrt(gen.Next(), tally);
  for (std::uint64_t r = 0; r < 48; ++r) CheckSqrt(TOperands::Special(r), tally);
  // Near the halfway points: with r = 2^63 + t, x = 2^126 + (2t + 1) 2^63 has
  // sqrt(x) just below r + 1/2, and its successor just above; likewise with
  // r = 2^64 - t and x = 2^128 - (2t - 1) 2^64. Both parities of the exponent.
  for (std::uint64_t t = 1; t < 2'000'000; ++t) {
    for (const int scale : {-16000, -3, 0, 5, 16000}) {
      const std::uint64_t low = S::IntegerBit | (2 * t + 1);             // x = low 2^63, in [2^126, 2^127)
      const std::uint64_t high = 0 - ((2 * t - 1) << 0);                  // x = high 2^64, just below 2^128
      for (const S x : {S::FromBits(static_cast<std::uint16_t>(S::Bias + 126 + 2 * scale), low),
                        S::FromBits(static_cast<std::uint16_t>(S::Bias + 126 + 2 * scale), low + 1),
                        S::FromBits(static_cast<std::uint16_t>(S::Bias + 127 + 2 * scale), high),
                        S::FromBits(static_cast<std::uint16_t>(S::Bias + 127 + 2 * scale), high - 1)})
        CheckSqrt(x, tally);
    }
    if (tally.failures >= 10) break;
  }
  EXPECT_EQ(tally.failures, 0);
}

// Conversions to and from double and the integers, and the comparisons.
TEST(SoftExtendedAgainstX87, ConversionsAndComparisons) {
  TTally tally;
  TOperands gen(4242);
  for (long i = 0; i < RandomPairs && tally.failures < 10; ++i) {
    const S a = gen.Next();
    const S b = i % 2 ? gen.Near(a) : gen.Next();
    volatile long double va = Native(a), vb = Native(b);
    // To double.
    volatile double hd = 0;
    double sd = 0;
    int hf = HardwareFlags([&] { hd = static_cast<double>(va); });
    int sf = ModelFlags([&] { sd = static_cast<double>(a); });
    const double hdv = hd;
    if (std::memcmp(&hdv, &sd, sizeof sd) != 0 || hf != sf)
      tally.Note("double(" + Hex(a) + "): x87 " + std::to_string(hdv) + " flags " + std::to_string(hf) + ", model " +
                 std::to_string(sd) + " flags " + std::to_string(sf));
    // From double: every bit pattern.
    const std::uint64_t bits = gen.Raw();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    volatile double vd = d;
    volatile long double hx = 0;
    S sx;
    hf = HardwareFlags([&] { hx = vd; });
    sf = ModelFlags([&] { sx = S(d); });
    if (Hex(Soft(hx)) != Hex(sx) || hf != sf) tally.Note("from double " + std::to_string(bits) + ": x87 " + Hex(Soft(hx)) + ", model " + Hex(sx));
    // To integers: rounded (llrint) and truncated.
    volatile long long hi = 0;
    std::int64_t si = 0;
    hf = HardwareFlags([&] { hi = std::llrint(va); });
    sf = ModelFlags([&] { si = a.RoundToInteger(); });
    if (hi != si || hf != sf) tally.Note("llrint(" + Hex(a) + "): x87 " + std::to_string(hi) + ", model " + std::to_string(si));
    hf = HardwareFlags([&] { hi = static_cast<long long>(va); });
    sf = ModelFlags([&] { si = static_cast<std::int64_t>(a); });
    if (hi != si || hf != sf) tally.Note("trunc(" + Hex(a) + "): x87 " + std::to_string(hi) + ", model " + std::to_string(si));
    // From integers.
    const auto n = static_cast<std::int64_t>(gen.Raw() >> (bits % 64));
    volatile std::int64_t vn = (bits & 1) ? -n : n;
    hx = 0;
    hx = static_cast<long double>(vn);
    if (Hex(Soft(hx)) != Hex(S(vn + 0))) tally.Note("from integer " + std::to_string(vn));
    // Comparisons, and their flags.
    bool h[5], s[5];
    hf = HardwareFlags([&] {
      h[0] = va < vb, h[1] = va <= vb, h[2] = va > vb, h[3] = va >= vb, h[4] = va == vb;
    });
    sf = ModelFlags([&] { s[0] = a < b, s[1] = a <= b, s[2] = a > b, s[3] = a >= b, s[4] = a == b; });
    if (std::memcmp(h, s, sizeof h) != 0 || hf != sf)
      tally.Note("compare(" + Hex(a) + ", " + Hex(b) + "): flags x87 " + std::to_string(hf) + ", model " + std::to_string(sf));
  }
  EXPECT_EQ(tally.failures, 0);
}

// The division the model uses where the processor has no 128-by-64-bit one,
// against the x86-64's.
TEST(SoftExtendedAgainstX87, WideDivisionWithoutTheInstruction) {
  TOperands gen(31);
  long failures = 0;
  for (long i = 0; i < RandomPairs && failures < 10; ++i) {
    const std::uint64_t r = gen.Raw();
    std::uint64_t d = gen.Raw() | S::IntegerBit;
    if (r % 4 == 0) d = S::IntegerBit | (r >> 40);  // near 2^63
    if (r % 4 == 1) d = ~(r >> 40);                 // near 2^64
    std::uint64_t hi = gen.Raw() % d;
    if (r % 8 == 2) hi = d - 1 - (r >> 50);  // quotients near 2^64
    std::uint64_t q, rem, estimatedRem;
    asm("divq %4" : "=a"(q), "=d"(rem) : "a"(std::uint64_t{0}), "d"(hi), "rm"(d));
    const std::uint64_t estimated = DivideWideEstimated(hi, d, estimatedRem);
    if (estimated != q || estimatedRem != rem) {
      ++failures;
      ADD_FAILURE() << hi << " 2^64 / " << d << ": " << q << " r " << rem << ", estimated " << estimated << " r " << estimatedRem;
    }
  }
}

}  // namespace
}  // namespace rollcoater

// Power, ExpMinusOne and LogOnePlus: their edge cases and faults, their
// accuracy against the C library's functions over the arguments a power-law
// liquid gives them, and the bits of those results, which must be the same on
// every platform.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/elementary.h"
#include "model/float_check.h"
#include "model/inputs.h"

namespace rollcoater {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Tiny = std::numeric_limits<double>::denorm_min();

TEST(Elementary, EdgeCasesAndFaults) {
  struct Row {
    const char* what;
    double (*f)(double, double);
    double x, a, expected;
    TFloatFault fault;
  };
  const auto power = [](double x, double a) { return Power(x, a); };
  const auto expm1 = [](double y, double) { return ExpMinusOne(y); };
  const auto log1p = [](double z, double) { return LogOnePlus(z); };
  const TFloatFault none = TFloatFault::None;
  const Row rows[] = {
      {"x^0", power, NaN, 0, 1, none},
      {"1^a", power, 1, NaN, 1, none},
      {"NaN^a", power, NaN, 2, NaN, none},
      {"x^NaN", power, 2, NaN, NaN, none},
      {"0^a", power, 0, 2.5, 0, none},
      {"-0^a", power, -0.0, 2.5, 0, none},
      {"0^-a", power, 0, -2.5, Inf, TFloatFault::DivisionByZero},
      {"inf^a", power, Inf, 0.5, Inf, none},
      {"inf^-a", power, Inf, -0.5, 0, none},
      {"x^inf, x > 1", power, 1.5, Inf, Inf, none},
      {"x^inf, x < 1", power, 0.5, Inf, 0, none},
      {"x^-inf, x < 1", power, 0.5, -Inf, Inf, none},
      {"negative x", power, -2, 0.5, NaN, TFloatFault::Invalid},
      {"exact power", power, 2, 10, 1024, none},
      {"exact root", power, 4, 0.5, 2, none},
      {"x^1", power, 0.1, 1, 0.1, none},
      {"the smallest subnormal", power, 2, -1074, Tiny, none},
      {"half of it, a tie to even", power, 2, -1075, 0, none},
      {"subnormal x", power, Tiny, 0.5, std::ldexp(1.0, -537), none},
      {"overflow", power, 10, 400, Inf, TFloatFault::Overflow},
      {"underflow", power, 10, -400, 0, none},
      {"e^y - 1 at 0", expm1, 0, 0, 0, none},
      {"e^y - 1 at -0", expm1, -0.0, 0, -0.0, none},
      {"e^y - 1 tiny", expm1, 1e-300, 0, 1e-300, none},
      {"e^y - 1 at inf", expm1, Inf, 0, Inf, none},
      {"e^y - 1 at -inf", expm1, -Inf, 0, -1, none},
      {"e^y - 1 far below", expm1, -100, 0, -1, none},
      {"e^y - 1 of NaN", expm1, NaN, 0, NaN, none},
      {"e^y - 1 overflow", expm1, 710, 0, Inf, TFloatFault::Overflow},
      {"log(1 + z) at 0", log1p, 0, 0, 0, none},
      {"log(1 + z) at -0", log1p, -0.0, 0, -0.0, none},
      {"log(1 + z) tiny", log1p, -1e-300, 0, -1e-300, none},
      {"log(1 + z) at inf", log1p, Inf, 0, Inf, none},
      {"log(1 + z) of NaN", log1p, NaN, 0, NaN, none},
      {"log(1 + z) at -1", log1p, -1, 0, -Inf, TFloatFault::DivisionByZero},
      {"log(1 + z) below -1", log1p, -1.5, 0, NaN, TFloatFault::Invalid},
      {"log(1 + z) at 1", log1p, 1, 0, 0.69314718055994531, none},
  };
  for (const Row& r : rows) {
    ClearFloatFlags();
    const double got = r.f(r.x, r.a);
    const TFloatFault fault = FloatErrorIn(got) ? PendingFloatFault() : none;
    ClearFloatFlags();
    if (std::isnan(r.expected)) {
      EXPECT_TRUE(std::isnan(got)) << r.what << ": " << got;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(r.expected)) << r.what << ": " << got;
    }
    EXPECT_EQ(fault, r.fault) << r.what;
  }
}

// Deterministic arguments made by exact operations only, so that every
// platform gets the same ones.
class TArguments {
public:
  double Uniform() {  // [0, 1)
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  }
  // Uniform() 2^-b, b from `low` to `high` (each draw in its own statement: the
  // order in which arguments are evaluated is the compiler's).
  double Scaled(int low, int high) {
    const double u = Uniform();
    const int b = low + static_cast<int>(Uniform() * (high - low + 1));
    return std::ldexp(u, -b);
  }

private:
  std::uint64_t state_ = 29;
};

struct TCall {
  int function;  // 0 Power, 1 ExpMinusOne, 2 LogOnePlus
  double x, a;
};

// Bases near 1 (the rate of flow's 1 +- e) and over a wide range (the
// gradient's and the stress's), exponents of flow indices n: a = 1/n + 1, a - 1
// and n; e^y - 1 and log(1 + z) as the profile takes them.
std::vector<TCall> PowerLawArguments() {
  TArguments r;
  std::vector<TCall> calls;
  for (int i = 0; i < 3000; ++i) {
    const double n = MinFlowIndex + (MaxFlowIndex - MinFlowIndex) * r.Uniform();
    const double e = r.Scaled(0, 45);
    for (const double a : {1 / n + 1, 1 / n, n}) {
      calls.push_back({0, 1 + e, a});
      calls.push_back({0, 1 - 0.999 * e, a});
      const double m = 0.5 + r.Uniform();
      calls.push_back({0, std::ldexp(m, static_cast<int>(r.Uniform() * 80) - 40), a});
    }
    const double sign = r.Uniform() < 0.5 ? -1 : 1;
    calls.push_back({1, sign * r.Scaled(-5, 40), 0});
    calls.push_back({2, -0.999 * r.Scaled(0, 45), 0});
    calls.push_back({2, r.Scaled(-3, 45), 0});
  }
  return calls;
}

double Call(const TCall& c) {
  switch (c.function) {
    case 0: return Power(c.x, c.a);
    case 1: return ExpMinusOne(c.x);
    default: return LogOnePlus(c.x);
  }
}

// The C library's long double functions, rounded to double: within an ulp of
// the value on every platform (MinGW's expm1 in double is 2 ulps off at some).
double Reference(const TCall& c) {
  using L = long double;
  switch (c.function) {
    case 0: return static_cast<double>(std::pow(L(c.x), L(c.a)));
    case 1: return static_cast<double>(std::expm1(L(c.x)));
    default: return static_cast<double>(std::log1p(L(c.x)));
  }
}

// The distance of `got` from `expected` in units of the last place of `expected`.
double Ulps(double got, double expected) {
  const double a = std::fabs(expected);
  return std::fabs(got - expected) / (std::nextafter(a, Inf) - a);
}

TEST(Elementary, WithinAnUlpOfTheCLibrary) {
  for (const TCall& c : PowerLawArguments()) {
    const double got = Call(c), expected = Reference(c);
    ASSERT_LE(Ulps(got, expected), 1) << c.function << " (" << c.x << ", " << c.a << "): " << got << " against " << expected;
  }
}

TEST(Elementary, TheSameBitsOnEveryPlatform) {
  // FNV-1a of every result's bits, as the x87 gives them.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const TCall& c : PowerLawArguments()) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(Call(c));
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) hash = (hash ^ (bits & 0xff)) * 0x100000001b3ULL;
  }
  EXPECT_EQ(hash, 0x88fe1388e0573e75ULL);
}

}  // namespace
}  // namespace rollcoater

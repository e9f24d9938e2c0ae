#include "report/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <type_traits>
#include <cfenv>
#include <cmath>
#include <limits>

namespace rollcoater {
namespace {

constexpr int MaxDigits = 18;

// The decimal digits of a value: magnitude = 0.d1d2...dk x 10^E, k <= 18,
// d1 never 0, no trailing 0; zero has no digits and E = 0.
struct TDecimalForm {
  bool negative = false;
  int count = 0;
  int E = 0;
  std::array<char, MaxDigits + 1> digits{};
};

int Clamp(int p) { return std::clamp(p, 2, MaxDigits); }

__extension__ typedef unsigned __int128 TUint128;  // GCC's and Clang's

// 5^s for s = 0..32: 5^32 < 2^75, so m 5^s fits 128 bits for any 53-bit m.
constexpr int MaxExactScale = 32;
constexpr std::array<TUint128, MaxExactScale + 1> PowersOfFive = [] {
  std::array<TUint128, MaxExactScale + 1> p{};
  TUint128 v = 1;
  for (auto& x : p) {
    x = v;
    v *= 5;
  }
  return p;
}();

// The 18 digits of a positive normal double whose exponent k (v = d.ddd x 10^k)
// lies in -15..17, by exact integer arithmetic: v 10^(17-k) = m 5^s 2^(e+s),
// rounded to an integer with ties to even. False for other values.
bool EighteenDigitsExact(double v, TDecimalForm& f) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || biased == 0x7FF) return false;
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;                // v = m 2^e
  int k = ((e + 52) * 78913) >> 18;           // floor((e + 52) log10 2): k or k - 1
  constexpr std::uint64_t Low = 100'000'000'000'000'000ULL, High = 10 * Low;  // 10^17, 10^18
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 17 - k;
    if (s < 0 || s > MaxExactScale) return false;
    const TUint128 a = PowersOfFive[static_cast<std::size_t>(s)] * m;
    const int t = e + s;
    std::uint64_t n = 0;
    bool roundUp = false;
    if (t >= 0) {
      if (t >= 64 || (a >> (64 - t)) != 0) return false;
      n = static_cast<std::uint64_t>(a << t);
    } else {
      const int shift = -t;
      if (shift >= 127) return false;
      const TUint128 q = a >> shift;
      const TUint128 r = a - (q << shift);
      const TUint128 half = static_cast<TUint128>(1) << (shift - 1);
      if (q >> 64 != 0) return false;
      n = static_cast<std::uint64_t>(q);
      roundUp = r > half || (r == half && (n & 1) != 0);
    }
    if (n >= High) {
      ++k;
      continue;
    }
    if (n < Low) {
      --k;
      continue;
    }
    if (roundUp && ++n == High) {  // 999...9.5 rounds to the next power of ten
      n = Low;
      ++k;
    }
    for (int i = MaxDigits - 1; i >= 0; --i, n /= 10) f.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
    f.E = k + 1;
    f.count = MaxDigits;
    return true;
  }
  return false;
}

// Step 2: the exact value written with 18 significant digits, ties to even.
template <typename Real>
TDecimalForm EighteenDigits(Real v) {
  TDecimalForm f;
  if (v == 0) return f;
  f.negative = std::signbit(v);
  if constexpr (std::is_same_v<Real, double>) {
    if (EighteenDigitsExact(std::fabs(v), f)) return f;
  }
  char buf[48];
  // d.ddddddddddddddddde+XX: 18 digits, correctly rounded by the library.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, MaxDigits - 1);
  const char* p = buf;
  f.digits[0] = *p++;
  ++p;  // the '.'
  for (int i = 1; i < MaxDigits; ++i) f.digits[i] = *p++;
  ++p;  // the 'e'
  const bool negativeExponent = *p++ == '-';
  int exp10 = 0;
  for (; p < res.ptr; ++p) exp10 = exp10 * 10 + (*p - '0');
  f.E = (negativeExponent ? -exp10 : exp10) + 1;
  f.count = MaxDigits;
  return f;
}

void DropTrailingZeros(TDecimalForm& f) {
  while (f.count > 0 && f.digits[f.count - 1] == '0') --f.count;
  if (f.count == 0) f = TDecimalForm{};
}

// Step 4: keep n digits, judged by digit n+1 alone; halves go away from zero.
void CutAfter(TDecimalForm& f, int n) {
  if (n >= f.count) return;
  const bool up = f.digits[n] >= '5';
  f.count = n;
  if (!up) return;
  int i = n - 1;
  while (i >= 0 && f.digits[i] == '9') --i;
  if (i < 0) {  // carry out of d1: the single digit 1, one place higher
    f.digits[0] = '1';
    f.count = 1;
    ++f.E;
  } else {
    ++f.digits[i];
    f.count = i + 1;
  }
}

template <typename Real>
TDecimalForm MakeForm(Real v, int P, int D, bool fixed) {
  TDecimalForm f = EighteenDigits(v);
  if (f.count == 0) return f;
  int n = P;
  if (fixed) {
    if (f.E + D < 0) return TDecimalForm{};
    n = std::min(f.E + D, P);
  }
  if (n < MaxDigits) CutAfter(f, n);
  DropTrailingZeros(f);
  return f;
}

// Digits of |e|, with leading zeros up to `width`.
char* PutExponentDigits(char* out, int e, int width) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
  for (auto len = res.ptr - buf; len < width; ++len) *out++ = '0';
  for (const char* p = buf; p < res.ptr; ++p) *out++ = *p;
  return out;
}

template <typename Real>
bool AppendNonFinite(std::string& out, Real v) {
  if (std::isnan(v)) {
    out += "NAN";
  } else if (std::isinf(v)) {
    out += v < 0 ? "-INF" : "INF";
  } else {
    return false;
  }
  return true;
}

char DigitAt(const TDecimalForm& f, int i) { return i < f.count ? f.digits[i] : '0'; }

}  // namespace

void AppendFixed(std::string& out, double value, int P, int D, char mark) {
  if (AppendNonFinite(out, value)) return;
  P = Clamp(P);
  D = std::clamp(D, 0, MaxDigits);
  const TDecimalForm f = MakeForm(value, P, D, true);
  char buf[64];  // sign, at most 18 + 1 + 18 characters, exponent
  char* o = buf;
  if (f.negative) *o++ = '-';
  if (f.E > P) {  // rounded magnitude of 10^P or more: short scientific form
    *o++ = f.digits[0];
    if (f.count > 1) {
      *o++ = mark;
      for (int i = 1; i < f.count; ++i) *o++ = f.digits[i];
    }
    *o++ = 'E';
    if (f.E - 1 < 0) *o++ = '-';
    o = PutExponentDigits(o, f.E - 1, D <= 4 ? D : 0);
    out.append(buf, o);
    return;
  }
  int next = 0;  // index of the next digit of the form to write
  if (f.E <= 0) {
    *o++ = '0';
  } else {
    for (; next < f.E; ++next) *o++ = DigitAt(f, next);
  }
  if (D > 0) {
    *o++ = mark;
    int written = 0;
    if (f.E < 0) {
      for (const int zeros = std::min(-f.E, D); written < zeros; ++written) *o++ = '0';
    }
    for (; written < D; ++written, ++next) *o++ = DigitAt(f, next);
  }
  out.append(buf, o);
}

namespace {

template <typename Real>
void PutExponent(std::string& out, Real value, int P, int D, char mark) {
  if (AppendNonFinite(out, value)) return;
  P = Clamp(P);
  const TDecimalForm f = MakeForm(value, P, D, false);
  char buf[64];
  char* o = buf;
  if (f.negative) *o++ = '-';
  *o++ = f.count == 0 ? '0' : f.digits[0];
  *o++ = mark;
  for (int i = 1; i < P; ++i) *o++ = DigitAt(f, i);
  *o++ = 'E';
  const int e = f.count == 0 ? 0 : f.E - 1;
  *o++ = e >= 0 ? '+' : '-';
  o = PutExponentDigits(o, e, std::clamp(D, 0, 8));
  out.append(buf, o);
}

}  // namespace

void AppendExponent(std::string& out, double value, int P, int D, char mark) { PutExponent(out, value, P, D, mark); }

void AppendExponent(std::string& out, long double value, int P, int D, char mark) {
  PutExponent(out, value, P, D, mark);
}

void AppendRight(std::string& out, double value, int W, int D, char mark) {
  const auto start = out.size();
  AppendFixed(out, value, W, D, mark);
  const auto len = static_cast<int>(out.size() - start);
  if (len < W) out.insert(start, static_cast<std::size_t>(W - len), ' ');
}

std::string FormatFixed(double value, int P, int D, char mark) {
  std::string s;
  AppendFixed(s, value, P, D, mark);
  return s;
}

std::string FormatExponent(double value, int P, int D, char mark) {
  std::string s;
  AppendExponent(s, value, P, D, mark);
  return s;
}

std::string FormatExponent(long double value, int P, int D, char mark) {
  std::string s;
  AppendExponent(s, value, P, D, mark);
  return s;
}

std::string FormatRight(double value, int W, int D, char mark) {
  std::string s;
  AppendRight(s, value, W, D, mark);
  return s;
}

void AppendShortest(std::string& out, double value, char mark) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  const std::size_t at = out.size();
  out.append(buf, ec == std::errc() ? end : buf);
  if (mark != '.') std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '.', mark);
}

std::string ShortestText(double value, char mark) {
  std::string s;
  AppendShortest(s, value, mark);
  return s;
}

std::string FormatInteger(std::int32_t n) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

namespace {

// 10^n for 0 <= n <= 27 is exact in the extended format (5^27 < 2^64).
constexpr std::array<long double, 28> ExactPowers = [] {
  std::array<long double, 28> p{};
  long double v = 1;
  for (auto& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// value x 10^n at extended precision; one rounding for |n| <= 27.
long double ScaleByPowerOfTen(long double value, int n) {
  const bool divide = n < 0;
  unsigned m = divide ? -static_cast<unsigned>(n) : static_cast<unsigned>(n);
  // Split very large scales so that the power itself stays finite.
  constexpr unsigned Chunk = 4000;
  while (m > 0) {
    const unsigned step = std::min(m, Chunk);
    const long double power = step < ExactPowers.size() ? ExactPowers[step] : std::pow(10.0L, static_cast<long double>(step));
    value = divide ? value / power : value * power;
    m -= step;
  }
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseNumber without the care for the floating-point flags.
std::optional<double> ReadNumber(std::string_view text, char mark) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  auto at = [&](std::size_t k) { return k < end ? text[k] : '\0'; };
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';

  // Integer and fraction digits together form one integer, accumulated exactly
  // for up to 19 digits.
  long double mantissa = 0;
  bool any = false;
  long long fractionDigits = 0;
  while (i < end && IsDigit(text[i])) {
    mantissa = mantissa * 10 + (text[i++] - '0');
    any = true;
  }
  if (i < end && text[i] == mark) {
    ++i;
    any = true;
    while (i < end && IsDigit(text[i])) {
      mantissa = mantissa * 10 + (text[i++] - '0');
      ++fractionDigits;
    }
  }
  if (!any) return std::nullopt;

  long long exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool negativeExponent = false;
    if (at(i) == '+' || at(i) == '-') negativeExponent = text[i++] == '-';
    // The digit that brings the exponent to 500 or more is the last one read.
    while (i < end && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (i < end && text[i] == ' ') ++i;
  if (i != end) return std::nullopt;

  long double value = mantissa;
  const long long n = exponent - fractionDigits;
  if (value != 0 && n != 0) {
    constexpr long long Limit = 100000;  // far beyond both ends of the extended range
    value = ScaleByPowerOfTen(value, static_cast<int>(std::clamp(n, -Limit, Limit)));
  }
  if (negative) value = -value;
  if (!std::isfinite(value)) return std::nullopt;  // overflow of the extended range
  const double result = static_cast<double>(value);
  if (std::isinf(result)) return std::nullopt;  // beyond the largest finite double
  return result;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, char mark) {
  // Reading "1e400" overflows on the way; the caller's flags must not show it.
  // They are put back by clearing and raising: MinGW-w64's fesetexceptflag
  // also clears the SSE exception masks, after which an inexact result traps.
  const int saved = std::fetestexcept(FE_ALL_EXCEPT);
  const std::optional<double> result = ReadNumber(text, mark);
  // The compiler knows nothing of the flags: keep the arithmetic before the restore.
  asm volatile("" : : "m"(result) : "memory");
  std::feclearexcept(FE_ALL_EXCEPT);
  if (saved != 0) std::feraiseexcept(saved);
  return result;
}

}  // namespace rollcoater

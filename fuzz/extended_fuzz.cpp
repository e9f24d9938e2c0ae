// The software model of the extended format against the x87 on arbitrary
// operands: + - * / sqrt, the store to double and the comparisons give the
// same bits and raise the same faults (x86-64 only).
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/soft_extended.h"

namespace {

using rollcoater::TSoftExtended;
constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

// Ten bytes as an operand; the integer bit follows the exponent, as in every
// encoding the x87 produces itself.
TSoftExtended Operand(const std::uint8_t* p) {
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, p, sizeof m);
  std::memcpy(&se, p + sizeof m, sizeof se);
  m = (se & 0x7FFF) == 0 ? m & ~TSoftExtended::IntegerBit : m | TSoftExtended::IntegerBit;
  return TSoftExtended::FromBits(se, m);
}

bool Same(long double hard, TSoftExtended soft) {
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &hard, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&hard) + sizeof m, sizeof se);
  return m == soft.Significand() && se == soft.SignExponent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 21) return 0;
  const TSoftExtended a = Operand(data + 1), b = Operand(data + 11);
  volatile long double ha = static_cast<long double>(a), hb = static_cast<long double>(b);
  volatile long double hr = 0;
  volatile double hd = 0;
  TSoftExtended sr;
  double sd = 0;
  bool hc = false, sc = false;
  std::feclearexcept(FE_ALL_EXCEPT);
  rollcoater::SoftExtendedFlags = 0;
  switch (data[0] % 9) {
    case 0: hr = ha + hb, sr = a + b; break;
    case 1: hr = ha - hb, sr = a - b; break;
    case 2: hr = ha * hb, sr = a * b; break;
    case 3: hr = ha / hb, sr = a / b; break;
    case 4: hr = std::sqrt(ha), sr = Sqrt(a); break;
    case 5: hd = static_cast<double>(ha), sd = static_cast<double>(a); break;
    case 6: hc = ha < hb, sc = a < b; break;
    case 7: hc = ha == hb, sc = a == b; break;
    default: hc = ha >= hb, sc = a >= b; break;
  }
  int hardFlags = std::fetestexcept(Faults), softFlags = rollcoater::SoftExtendedFlags & Faults;
  // The model's orderings signal on a NaN as GCC's fcomi does; clang compiles them to the quiet fucomi.
  if ((data[0] % 9 == 6 || data[0] % 9 == 8) && (a.IsNaN() || b.IsNaN())) hardFlags = softFlags;
  const double hdv = hd;
  if (hardFlags != softFlags || !Same(hr, sr) || std::memcmp(&hdv, &sd, sizeof sd) != 0 || hc != sc) {
    std::fprintf(stderr, "operation %d on %04x:%016llx, %04x:%016llx: flags x87 %d, model %d; model %04x:%016llx\n", data[0] % 9,
                 a.SignExponent(), static_cast<unsigned long long>(a.Significand()), b.SignExponent(),
                 static_cast<unsigned long long>(b.Significand()), hardFlags, softFlags, sr.SignExponent(),
                 static_cast<unsigned long long>(sr.Significand()));
    std::abort();
  }
  return 0;
}

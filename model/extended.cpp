#include "model/extended.h"

#include <array>
#include <vector>

namespace rollcoater {

TSoftExtended ExactPowerOfTen(int n) {
  if (n < 0) return TSoftExtended::Indefinite();
  if (n > 5000) return TSoftExtended::Round(0, TSoftExtended::MaxExponent, TSoftUint128(1) << 127);  // overflows as 10^n does
  // 5^n as a little-endian big integer, times 5^13 (fits 32 bits) at a time.
  std::vector<std::uint64_t> digits{1};
  for (int left = n; left > 0;) {
    const int step = left < 13 ? left : 13;
    std::uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= 5;
    TSoftUint128 carry = 0;
    for (auto& d : digits) {
      const TSoftUint128 p = TSoftUint128(d) * factor + carry;
      d = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
    if (carry != 0) digits.push_back(static_cast<std::uint64_t>(carry));
    left -= step;
  }
  // The top 128 bits, normalized, with every bit below them as a sticky bit.
  const std::size_t top = digits.size() - 1;
  const int z = std::countl_zero(digits[top]);
  const int bits = static_cast<int>(64 * digits.size()) - z;  // 5^n < 2^bits
  auto word = [&](std::ptrdiff_t i) { return i >= 0 ? digits[static_cast<std::size_t>(i)] : std::uint64_t{0}; };
  const auto t = static_cast<std::ptrdiff_t>(top);
  // Bits from the top word down, shifted left by z: three words give 128 + z bits.
  TSoftUint128 s = (TSoftUint128(word(t)) << 64) | word(t - 1);
  bool sticky = false;
  if (z > 0) {
    s = (s << z) | (word(t - 2) >> (64 - z));
    sticky = (word(t - 2) << z) != 0;
  } else {
    sticky = word(t - 2) != 0;
  }
  for (std::ptrdiff_t i = t - 3; i >= 0 && !sticky; --i) sticky = digits[static_cast<std::size_t>(i)] != 0;
  s |= TSoftUint128(sticky);
  // 10^n = 5^n 2^n = s 2^(bits - 128 + n).
  return TSoftExtended::Round(0, bits + n + TSoftExtended::Bias - 1, s);
}

// The same on every platform: the C libraries' powl is not correctly rounded
// (glibc's 10^43 is an ulp high) and differs between them.
TExtended PowerOfTen(int n) {
  auto exact = [](int k) -> TExtended {
    const TSoftExtended p = ExactPowerOfTen(k);
#if ROLLCOATER_EXTENDED_IS_SOFT
    return p;
#else
    return static_cast<long double>(p);
#endif
  };
  // Reading a number needs the small powers for nearly every field: worked out once.
  static const std::array<TExtended, 28> Small = [&] {
    std::array<TExtended, 28> t{};
    for (int k = 0; k < 28; ++k) t[static_cast<std::size_t>(k)] = exact(k);
    return t;
  }();
  return n >= 0 && n < 28 ? Small[static_cast<std::size_t>(n)] : exact(n);
}

}  // namespace rollcoater

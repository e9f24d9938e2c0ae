// The formatters over arbitrary doubles and extended values, precisions and
// decimals: no crash, and the texts keep their shapes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/number_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollcoater;
  if (size < 8 + 2) return 0;
  double v;
  std::memcpy(&v, data, 8);
  const int P = data[8] % 22;        // clamped to 2..18 inside
  const int D = data[9] % 20;
  const char mark = (data[9] & 0x80) ? ',' : '.';

  const std::string fixed = FormatFixed(v, P, D, mark);
  const std::string right = FormatRight(v, P, D, mark);
  Check(right.size() >= static_cast<std::size_t>(P) || right == fixed);
  Check(right.find_first_not_of(' ') != std::string::npos);

  const std::string e = FormatExponent(v, P, D % 5, mark);
  if (std::isfinite(v)) {
    // [-]d<mark>d...dE(+|-)dd...
    const int p = std::max(2, std::min(P, 18));
    std::size_t i = e[0] == '-' ? 1 : 0;
    Check(IsDigit(e[i]) && e[i + 1] == mark);
    for (int k = 0; k < p - 1; ++k) Check(IsDigit(e[i + 2 + k]));
    Check(e[i + 1 + p] == 'E' && (e[i + 2 + p] == '+' || e[i + 2 + p] == '-'));
    const std::size_t expDigits = e.size() - (i + 3 + p);
    Check(expDigits >= static_cast<std::size_t>(D % 5) && expDigits >= 1 && expDigits <= 4);
    // No "-0.00" and the like: a minus only before a non-zero mantissa.
    if (e[0] == '-') Check(e.find_first_of("123456789") < e.find('E'));
    if (fixed[0] == '-') Check(fixed.find_first_of("123456789") != std::string::npos);
  }

  if (size >= 8 + 2 + 10) {
    long double x;
    std::memcpy(&x, data + 10, 10);
    const std::string ex = FormatExponent(x, P, 2, mark);
    Check(!ex.empty() && ex.size() < 32);
  }
  return 0;
}

// ParseNumber on arbitrary text: never an infinity or NaN, and every accepted
// value survives a round trip through its 18-digit exponent text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char mark = (data[0] & 1) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto v = rollcoater::ParseNumber(text, mark);
  if (!v) return 0;
  if (!std::isfinite(*v)) std::abort();
  const auto back = rollcoater::ParseNumber(rollcoater::FormatExponent(*v, 18, 2, mark), mark);
  if (!back || *back != *v) std::abort();
  return 0;
}

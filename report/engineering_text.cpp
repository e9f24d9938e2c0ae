/*
 * Turns a double into short text by rounding it once in scientific form, then only moving the
 * point and trimming zeros, so the exponent already reflects the rounding. Non-finite values skip
 * these steps but still get the unit.
 */
#include "report/engineering_text.h"

#include <charconv>
#include <cmath>

namespace rollcoater {

std::string EngineeringText(double v, std::string_view unit) {
  std::string s;
  if (std::isnan(v)) {
    s = "\u2014";
  } else if (std::isinf(v)) {
    s = v < 0 ? "-\u221e" : "\u221e";
  } else {
    // Four significant digits first, so that 99999.7 counts as 1e5.
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 3).ptr;
    const std::string_view sci(buf, static_cast<std::size_t>(end - buf));  // "-2.906e-07"
    const std::size_t e = sci.find('e');
    int exponent = 0;
    // from_chars rejects a leading plus sign, so it is stepped over; a minus is parsed.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const bool negative = sci[0] == '-';
    std::string digits;  // the four significant digits
    for (char c : sci.substr(0, e))
      if (c >= '0' && c <= '9') digits += c;
    const bool zero = digits == "0000";
    const bool plain = zero || (exponent >= -3 && exponent < 5);
    // The double remainder stays in 0..2 for negative exponents too: -7 gives 2, so -2.906e-07
    // gets exponent -9, point 3 and the text -290.6e-9.
    const int shown = plain ? exponent : exponent - ((exponent % 3) + 3) % 3;  // exponent of the text
    // The position of the decimal point after the first digit of `digits`.
    const int point = zero ? 1 : exponent - (plain ? 0 : shown) + 1;
    std::string whole, fraction;
    if (point <= 0) {
      whole = "0";
      fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= 4) {
      // 12346 has the digits 1235 and point 5, so one zero is appended: 12350.
      whole = digits + std::string(static_cast<std::size_t>(point - 4), '0');
    } else {
      whole = digits.substr(0, static_cast<std::size_t>(point));
      fraction = digits.substr(static_cast<std::size_t>(point));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Negative zero loses its sign here.
    if (negative && !zero) s += '-';
    s += whole;
    if (!fraction.empty()) s += '.' + fraction;
    if (!plain) s += 'e' + std::to_string(shown);
  }
  if (!unit.empty()) {
    s += ' ';
    s += unit;
  }
  return s;
}

}  // namespace rollcoater

#include "viewer/figure_text.h"

#include <algorithm>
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
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const bool negative = sci[0] == '-';
    std::string digits;  // the four significant digits
    for (char c : sci.substr(0, e))
      if (c >= '0' && c <= '9') digits += c;
    const bool zero = digits == "0000";
    const bool plain = zero || (exponent >= -3 && exponent < 5);
    const int shown = plain ? exponent : exponent - ((exponent % 3) + 3) % 3;  // exponent of the text
    // The position of the decimal point after the first digit of `digits`.
    const int point = zero ? 1 : exponent - (plain ? 0 : shown) + 1;
    std::string whole, fraction;
    if (point <= 0) {
      whole = "0";
      fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= 4) {
      whole = digits + std::string(static_cast<std::size_t>(point - 4), '0');
    } else {
      whole = digits.substr(0, static_cast<std::size_t>(point));
      fraction = digits.substr(static_cast<std::size_t>(point));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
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

int TNiceAxis::Ticks() const { return static_cast<int>(std::lround((Hi - Lo) / Step)) + 1; }

namespace {

// The nice steps from the smallest one at or above `raw`, in increasing order.
double NiceStepAtLeast(double raw) {
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw * (1 - 1e-12)) return m * p;
  return 10 * p;
}

double NextNiceStep(double step) {
  const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
  const double m = std::round(step / p);
  return m < 1.5 ? 2 * p : m < 3.5 ? 5 * p : 10 * p;
}

// The range and step give values from lo to hi when both are finite and apart.
bool Sane(double& lo, double& hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0;
    hi = 1;
    return false;
  }
  if (!(hi > lo)) {
    const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  return true;
}

}  // namespace

TNiceAxis NiceAxis(double lo, double hi, int maxTicks) {
  Sane(lo, hi);
  maxTicks = std::max(2, maxTicks);
  for (double step = NiceStepAtLeast((hi - lo) / (maxTicks - 1));; step = NextNiceStep(step)) {
    TNiceAxis a{std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step, step};
    if (a.Ticks() <= maxTicks) return a;
  }
}

TAlignedAxes ZeroAlignedAxes(double aLo, double aHi, double bLo, double bHi, int maxTicks) {
  Sane(aLo, aHi);
  Sane(bLo, bHi);
  aLo = std::min(aLo, 0.0), aHi = std::max(aHi, 0.0);
  bLo = std::min(bLo, 0.0), bHi = std::max(bHi, 0.0);
  maxTicks = std::max(3, maxTicks);
  // Steps below zero `k`, above it `n - k`: every split, each axis with the
  // smallest nice step that covers it; the split whose emptier axis is the
  // fullest, with the fewest steps that leave neither axis a third empty.
  TAlignedAxes best;
  double bestWaste = INFINITY;
  for (int n = 1; n < maxTicks; ++n) {
    for (int k = 0; k <= n; ++k) {
      if ((k == 0 && (aLo < 0 || bLo < 0)) || (k == n && (aHi > 0 || bHi > 0))) continue;
      auto stepFor = [&](double lo, double hi) {
        const double need = std::max(k > 0 ? -lo / k : 0.0, n - k > 0 ? hi / (n - k) : 0.0);
        return need > 0 ? NiceStepAtLeast(need) : 1.0;
      };
      const double sa = stepFor(aLo, aHi), sb = stepFor(bLo, bHi);
      const double waste = std::max((n * sa - (aHi - aLo)) / (n * sa), (n * sb - (bHi - bLo)) / (n * sb));
      if (waste < bestWaste - 1e-12) {
        bestWaste = waste;
        best = {{-k * sa, (n - k) * sa, sa}, {-k * sb, (n - k) * sb, sb}};
      }
    }
    if (bestWaste < 1.0 / 3) break;
  }
  return best;
}

std::vector<double> TickValues(const TNiceAxis& a) {
  std::vector<double> t;
  const int n = std::min(a.Ticks(), 1000);
  for (int i = 0; i < n; ++i) {
    const double v = a.Lo + i * a.Step;
    t.push_back(std::fabs(v) < a.Step * 1e-9 ? 0.0 : v);
  }
  return t;
}

}  // namespace rollcoater

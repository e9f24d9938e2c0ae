#include "viewer/figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rollcoater {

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

int StepDecimals(double step, int most) {
  return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, most);
}

bool PlainTicks(const TNiceAxis& a) {
  return std::max(std::fabs(a.Lo), std::fabs(a.Hi)) < 1e5 && a.Step >= 1e-3;
}

}  // namespace rollcoater

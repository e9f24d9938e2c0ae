/*
 * Reduces a solved grid to its extremes, force, flow and wall stresses. The pressure part needs
 * only two arrays, so the grid summary passes it points 0..N and adds the rest itself. The
 * Newtonian stresses read DP, so the flow field must be computed first; the power-law ones are
 * worked out again from H1 and H.
 */
#include "model/gap_summary.h"

#include <cmath>
#include <cstddef>

#include "model/float_check.h"
#include "model/power_law.h"

namespace rollcoater {

TPressureSummary SummarizePressure(std::span<const double> X, std::span<const double> P) {
  using L = long double;
  TPressureSummary s;
  if (X.empty() || X.size() != P.size()) return s;
  std::size_t kMax = 0, kMin = 0;
  L area = 0;  // Pa.cm
  for (std::size_t k = 0; k < P.size(); ++k) {
    // Strict comparisons keep the first of equal extremes.
    if (P[k] > P[kMax]) kMax = k;
    if (P[k] < P[kMin]) kMin = k;
    // Pressures 0, 100, 0 at a spacing of 0.01 cm add 0.5 twice: 1 Pa.cm, or F = 0.01 N/m.
    if (k + 1 < P.size()) area += (L(P[k]) + P[k + 1]) * (L(X[k + 1]) - X[k]) / 2;
  }
  s.Pmax = P[kMax];
  s.xPmax = X[kMax];
  s.Pmin = P[kMin];
  s.xPmin = X[kMin];
  s.F = static_cast<double>(0.01L * area);
  return s;
}

TGapSummary SummarizeGap(const TCoaterCase& c, const TSolutionGrid& g) {
  using L = long double;
  TGapSummary s;
  if (g.N < 0) return s;
  const std::size_t n = static_cast<std::size_t>(g.N) + 1;
  const TPressureSummary p = SummarizePressure({g.X, n}, {g.P, n});
  s.Pmax = p.Pmax;
  s.xPmax = p.xPmax;
  s.Pmin = p.Pmin;
  s.xPmin = p.xPmin;
  s.F = p.F;
  s.Q = static_cast<double>((L(c.U1) + c.U2) * g.H1 / 2);
  if (!IsNewtonian(c)) {
    // tau = K |du/dy|^(n-1) du/dy on the rolls, from the power-law profile.
    const TPowerLaw law(c);
    double tau1 = 0, tau2 = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const TPowerLaw::TWallRates rate = law.WallShearRates(law.Shape(law.FlowRatio(g.H1, g.H[k])), g.H[k]);
      tau1 = std::fmax(tau1, std::fabs(law.Stress(rate.Roll1)));
      tau2 = std::fmax(tau2, std::fabs(law.Stress(rate.Roll2)));
    }
    s.Tau1max = tau1;
    s.Tau2max = tau2;
    return s;
  }
  // Wall shear from the Couette-Poiseuille profile: tau = Mu du/dy at y = 0 and y = H.
  L tau1 = 0, tau2 = 0;
  for (std::size_t k = 0; k < n; ++k) {
    // The pressure part changes sign between the walls, the shear part does not: DP = 10, H =
    // 0.25, Mu = 0.05, U1 = 50 and U2 = -10 give 1.25 and 12, so 13.25 on roll 1 and 10.75 on roll
    // 2.
    const L pressurePart = L(g.DP[k]) * g.H[k] / 2;
    const L shearPart = L(c.Mu) * (L(c.U1) - c.U2) / g.H[k];
    tau1 = std::fmax(tau1, std::fabs(-pressurePart - shearPart));
    tau2 = std::fmax(tau2, std::fabs(pressurePart - shearPart));
  }
  s.Tau1max = static_cast<double>(tau1);
  s.Tau2max = static_cast<double>(tau2);
  return s;
}

std::string SummaryOverflow(const TGapSummary& s) {
  const struct {
    double v;
    const char* what;
  } quantities[] = {{s.F, "the roll-separating force F"},
                    {s.Q, "the net flow Q"},
                    {s.Tau1max, "the largest shear stress on roll 1"},
                    {s.Tau2max, "the largest shear stress on roll 2"}};
  // Looks at the stored values, not the flags, so it also works after they were cleared.
  for (const auto& q : quantities)
    if (!std::isfinite(q.v)) return std::string(FloatFaultName(TFloatFault::Overflow)) + ": " + q.what;
  return {};
}

}  // namespace rollcoater

#include "model/flow_field.h"

#include <cmath>
#include <string>

#include "model/extended.h"
#include "model/float_check.h"
#include "model/gap.h"
#include "model/power_law.h"

namespace rollcoater {

namespace {

// Where the flow field failed, for the run's message.
std::string FailureAt(const TSolutionGrid& g, int k) { return "the flow field failed at " + PositionText("x", g.X[k]); }

// Carried-over film: Hr = H1 U1 / (2 (U1 + |U2|)), Qr = U1 Hr; the profile at
// the film split is linear for every liquid.
void ComputeCarriedOverFilm(const TCoaterCase& c, TSolutionGrid& g) {
  using L = TExtended;
  const double W = static_cast<double>((L(c.U1) / (Abs(L(c.U2)) + c.U1)) * g.H1);
  g.Qr = static_cast<double>(L(c.U1) * W / 2);
  g.Hr = static_cast<double>(L(g.Qr) / c.U1);
  if (FloatErrorIn(g.Qr, g.Hr)) RaiseFloatError("the carried-over film could not be computed");
}

}  // namespace

void ComputeFlowField(const TCoaterCase& c, TSolutionGrid& g) {
  using L = TExtended;
  constexpr int Last = ProfilePoints - 1;
  for (int k = 0; k <= g.N; ++k) {
    const double h = g.H[k];
    const double dPdx = PressureGradientAt(c, g.H1, h);
    g.DP[k] = dPdx;
    double* u = g.U[k];
    u[0] = c.U1;     // no slip on roll 1
    u[Last] = c.U2;  // no slip on roll 2
    // Couette-Poiseuille profile: u(y) = U1 + dP/dx (y^2 - h y)/(2 Mu) - (U1 - U2) y/h
    for (int j = 1; j < Last; ++j) {
      const double y = static_cast<double>((L(h) / 20) * j);
      const L A = (L(y) * y) / (2 * L(c.Mu)) * dPdx;
      const L B = (L(h) / (2 * L(c.Mu))) * dPdx + (L(c.U1) - c.U2) / h;
      u[j] = static_cast<double>((A - B * y) + c.U1);
    }
    if (FloatErrorIn(g.DP[k], g.U[k])) RaiseFloatError(FailureAt(g, k));
  }
  ComputeCarriedOverFilm(c, g);
}

void ComputePowerLawFlowField(const TCoaterCase& c, const TPowerLaw& law, TSolutionGrid& g) {
  // u(y) holds (|G|/K)^(1/n): K = 0 divides by zero at the first point, as y^2/(2 Mu) does in the Newtonian profile.
  if (c.Mu == 0) RaiseFloatError(TFloatFault::DivisionByZero, FailureAt(g, 0));
  for (int k = 0; k <= g.N; ++k) {
    const double h = g.H[k];
    const TPowerLaw::TShape shape = law.Shape(law.FlowRatio(g.H1, h));
    g.DP[k] = law.Gradient(shape, h);
    law.Profile(shape, g.U[k], ProfilePoints);
    // A shape not found leaves NaN without raising a flag.
    if (FloatErrorIn(g.DP[k], g.U[k]) || std::isnan(shape.e))
      FloatErrorPending() ? RaiseFloatError(FailureAt(g, k)) : RaiseFloatError(TFloatFault::Invalid, FailureAt(g, k));
  }
  ComputeCarriedOverFilm(c, g);
}

}  // namespace rollcoater

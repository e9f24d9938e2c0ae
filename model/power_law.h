#pragma once
// The power-law liquid, tau = K |du/dy|^(n-1) du/dy, in the roll gap.
//
// Lubrication balance dP/dx = d(tau)/dy with G = dP/dx gives tau = G (y - c),
// c the height of zero stress, and with s = 1/n, a = s + 1:
//   u(y) = U1 + A (|y - c|^a - |c|^a)/a,   A = sgn(G) (|G|/K)^s,
// A fixed by u(h) = U2. For a gap h and a flow rate q the one unknown is c;
// it is written c = h/2 + 1/t = h (1 + e)/(2 e) with e = t h/2, so that e = 0
// is plain Couette flow (G = 0) and c = h/2 (pure pressure flow) is e = +-inf.
// In e the flow rate reads (h the gap, rho the dimensionless excess flow)
//   rho = (q/h - (U1 + U2)/2)/(U2 - U1) = Num(e)/Den(e),
//   Num = (S(1+e) - S(1-e))/(2e(a+1)) - (P(1+e) + P(1-e))/2,  Den = P(1-e) - P(1+e),
// with P(x) = |x|^a and S(x) = sgn(x)|x|^(a+1); rho is odd and increasing in e,
// rho = e/6 for n = 1. Near e = 0 both Num and Den are evaluated from their
// Taylor series, where the closed forms lose about 1/e^2 to cancellation.
// Plain double arithmetic, with the powers of model/elementary.h (the same bits
// on every platform): this is not the Newtonian path.
#include <array>

#include "model/coater_case.h"

namespace rollcoater {

// True when the case runs the Newtonian model (n = 1 exactly).
inline bool IsNewtonian(const TCoaterCase& c) { return c.n == 1; }

class TPowerLaw {
public:
  // The liquid and the roll speeds of `c`: n, K = Mu, U1, U2.
  explicit TPowerLaw(const TCoaterCase& c);

  // rho at the gap h when the film splits at the gap H1, where the profile is
  // linear and q = (U1 + U2) H1/2.
  double FlowRatio(double H1, double h) const;

  // The shape of the profile: e, and Den(e)/e (-2a at e = 0), which the
  // gradient and the wall shear rates need.
  struct TShape {
    double e = 0, DenOverE = 0;
  };

  // The e with rho(e) = rho, to about 1e-15 relative: a Newton iteration from
  // the start table's value, safeguarded by the bracket [0, hi] that the
  // iterates build (hi doubled until rho(hi) passes rho, then bisection
  // whenever a Newton step would leave it). NaN when rho is not a finite number.
  TShape Shape(double rho) const;

  // dP/dx in Pa/cm at the gap h (cm) for the shape.
  double Gradient(const TShape& shape, double h) const;

  // dP/dx at the gap h for a film split at the gap H1: Gradient(Shape(FlowRatio(H1, h)), h).
  double GradientAt(double H1, double h) const;

  // u in cm/s at the heights y = h j/(count - 1), j = 0 .. count - 1 (count >= 2),
  // for the shape: exactly U1 and U2 on the rolls.
  void Profile(const TShape& shape, double* u, int count) const;

  // What u(y) needs of a shape, worked out once per profile: the form of
  // the formula (linear, series near e = 0, closed) and its factors.
  struct TProfileTerms {
    int Form = 0;
    double e = 0, w = 0, scale = 0, p = 0;
  };
  TProfileTerms ProfileTerms(const TShape& shape) const;
  // u in cm/s at the fraction j/last of the gap, in the same operations for
  // Profile's grid points (j, last integers) as for any height of the flow
  // map (j = eta, last = 1).
  double ProfileValue(const TProfileTerms& t, double j, double last) const;

  // du/dy in 1/s on roll 1 (y = 0) and roll 2 (y = h) for the shape.
  struct TWallRates {
    double Roll1 = 0, Roll2 = 0;
  };
  TWallRates WallShearRates(const TShape& shape, double h) const;

  // tau = K |rate|^(n-1) rate in Pa.
  double Stress(double rate) const;

  // rho(e) and d(rho)/de; Den(e)/e and its derivative.
  struct TRatio {
    double Value = 0, Slope = 0;
    double DenOverE = 0, DenOverESlope = 0;
  };
  TRatio Ratio(double e) const;

  double n() const { return n_; }

private:
  // Below this |e| Num and Den come from their series.
  static constexpr double SeriesLimit = 0.3;
  static constexpr int SeriesTerms = 20;
  // Start values: e/rho at |rho| = 0, 1/StartNodes, ..., StartMax, interpolated by cubic Hermite.
  static constexpr int StartNodes = 64;
  static constexpr double StartMax = 1.0;

  // Shape for r > 0 from the start value e > 0.
  TShape Solve(double r, double e) const;

  double n_, a_, K_, U1_, U2_;
  // Num = e^2 Sum NumSeries[k] e^(2k), Den = e Sum DenSeries[k] e^(2k).
  std::array<double, SeriesTerms> NumSeries_{}, DenSeries_{};
  // e/rho and its derivative in rho at the start table's nodes.
  std::array<double, StartNodes + 1> StartRatio_{}, StartSlope_{};
};

}  // namespace rollcoater

#include "model/film_split.h"

#include <cmath>
#include <limits>

#include "model/float_check.h"
#include "model/gap.h"
#include "model/runge_kutta_gill.h"

namespace rollcoater {

long double GridQuotient(double X1, double X2) {
  using L = long double;
  return (L(X1) - X2) / 0.01L;
}

double FalsePositionPoint(double Xp, double Pp, double Xn, double Pn) {
  using L = long double;
  const double a = static_cast<double>((L(Pn) - Pp) / (L(Xn) - Xp));
  const double b = static_cast<double>(Pn - L(a) * Xn);
  return static_cast<double>(-L(b) / a);
}

namespace {

// The march and the search for any gradient(H1, h); the Newtonian one is
// inlined, so its arithmetic is the same as when it was written in place.
template <typename Gradient>
TMarchResult March(const TCoaterCase& c, TSolutionGrid& g, double X1, const Gradient& gradient) {
  using L = long double;
  g.X1 = X1;
  g.H1 = GapHeight(c, X1);  // the gradient vanishes where the gap is H1

  // N = (X1 - X2)/0.01 rounded to nearest, halves to even; the capacity is
  // judged on the quotient, so that no distance is too large to round.
  const L q = GridQuotient(X1, c.X2);
  if (FloatErrorIn(q)) RaiseFloatError("the grid size is undefined for the trial " + PositionText("X1", X1));
  if (q > MaxGridIndex + 0.5L) return TMarchResult::TooManyPoints;  // 6000.5 itself rounds to 6000
  if (q <= 0.5L) return TMarchResult::TooFewPoints;                 // 0.5 rounds to 0
  const int N = static_cast<int>(std::llrint(q));
  g.N = N;

  g.P[N] = 0;
  for (int i = 0; i <= N; ++i) {
    const int k = N - i;
    g.X[k] = static_cast<double>(X1 - i * 0.01L);
    g.H[k] = GapHeight(c, g.X[k]);
    g.CurrentGap = g.H[k];
    // The gradient depends only on CurrentGap, so it is the same in all four
    // stages of the step: evaluate it once.
    const double dPdx = gradient(g.H1, g.CurrentGap);
    double y = g.P[k];
    RungeKuttaGill(1, &y, -GridSpacing, g.X[k], [dPdx](double, const double*, double* F) { F[0] = dPdx; });
    // Checked also at k = 0, whose step is discarded: an error there is still an error.
    if (FloatErrorIn(y)) RaiseFloatError("the pressure march failed at " + PositionText("x", g.X[k]));
    if (k >= 1) g.P[k - 1] = y;  // the step taken at k = 0 is discarded
  }
  return TMarchResult::Marched;
}

// A trial decided on inlet-end pressures that underflowed to zero or to
// subnormal numbers is no result: such pressures carry no sign worth the
// name, and the search would take its first trial. (Exact zeros without an
// underflow, as for Mu = 0, go on to the flow field's own error.)
TSearchResult Decided(const TSolutionGrid& g, double X1) {
  constexpr double Smallest = std::numeric_limits<double>::min();
  if (std::fetestexcept(FE_UNDERFLOW) && std::fabs(g.P[0]) < Smallest && std::fabs(g.P[1]) < Smallest)
    RaiseFloatError(TFloatFault::Underflow, "the pressures underflow at the trial " + PositionText("X1", X1) +
                                                ": the viscosity is too small for the inputs");
  return TSearchResult::SplitFound;
}

template <typename Gradient>
TSearchResult Search(const TCoaterCase& c, TSolutionGrid& g, const Gradient& gradient, const TTrialObserver& onTrial) {
  using L = long double;
  double X1 = 0.6;
  double Pp = -1.0, Xp = 0;  // latest trial with a positive inlet-end pressure
  double Pn = +1.0, Xn = 0;  // latest trial with a negative one
  // The sentinels have the wrong signs: Pp*Pn stays positive until both signs
  // have really been seen, so Xp and Xn are never read before they are set.

  auto falsePosition = [&] {
    const double x = FalsePositionPoint(Xp, Pp, Xn, Pn);
    if (FloatErrorIn(x)) RaiseFloatError("the film-split search failed after the trial " + PositionText("X1", X1));
    return x;
  };

  for (int trial = 1; trial <= MaxSearchTrials; ++trial) {
    const TMarchResult marched = March(c, g, X1, gradient);
    if (onTrial) onTrial(X1, marched == TMarchResult::Marched ? g.P[0] : 0.0);
    switch (marched) {
      case TMarchResult::Marched: break;
      case TMarchResult::TooFewPoints: return TSearchResult::SplitNotFound;
      case TMarchResult::TooManyPoints: return TSearchResult::RangeTooLong;
    }
    const double P0 = g.P[0];
    if (P0 <= 0 && g.P[1] > 0) return Decided(g, X1);  // sign change next to the inlet
    if (P0 > 0) {  // too much pressure left at the inlet: move upstream
      Pp = P0;
      Xp = X1;
      X1 = L(Pp) * Pn > 0 ? static_cast<double>(X1 - 0.1L) : falsePosition();
    } else if (P0 == 0) {
      return Decided(g, X1);
    } else {  // the pressure fell below zero: move downstream
      Pn = P0;
      Xn = X1;
      X1 = L(Pp) * Pn > 0 ? static_cast<double>(X1 + 0.1L) : falsePosition();
    }
  }
  return TSearchResult::SplitNotFound;
}

auto NewtonianGradient(const TCoaterCase& c) {
  return [&c](double H1, double h) { return PressureGradientAt(c, H1, h); };
}

}  // namespace

TMarchResult MarchPressure(const TCoaterCase& c, TSolutionGrid& g, double X1) {
  return March(c, g, X1, NewtonianGradient(c));
}

TMarchResult MarchPressure(const TCoaterCase& c, TSolutionGrid& g, double X1, const TPressureGradientFn& gradient) {
  return March(c, g, X1, gradient);
}

TSearchResult FindFilmSplit(const TCoaterCase& c, TSolutionGrid& g, const TTrialObserver& onTrial) {
  return Search(c, g, NewtonianGradient(c), onTrial);
}

TSearchResult FindFilmSplit(const TCoaterCase& c, TSolutionGrid& g, const TPressureGradientFn& gradient,
                            const TTrialObserver& onTrial) {
  return Search(c, g, gradient, onTrial);
}

}  // namespace rollcoater

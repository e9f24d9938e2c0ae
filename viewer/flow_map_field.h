#pragma once
// The flow in the gap as the flow map draws it, from the rows of a results
// file: the Couette-Poiseuille profile between the rolls at every x, its
// stream function, and their contour lines. y is the height above roll 1.
#include <cstddef>
#include <vector>

#include "report/results_reader.h"
#include "viewer/contours.h"

namespace rollcoater {

struct TRgb {
  int r = 0, g = 0, b = 0;
};

// Diverging colour map over t in [-1, 1]: blue for flow backwards, white at
// rest, red for flow with roll 1. Values beyond the range are clamped.
TRgb DivergingColour(double t);

class TFlowMapField {
public:
  // The file needs at least one row with a positive gap.
  explicit TFlowMapField(const TResultsData& r);

  double XMin() const { return X_.front(); }
  double XMax() const { return X_.back(); }
  double HMax() const { return hMax_; }
  double UMaxAbs() const { return uMaxAbs_; }

  // Gap and pressure gradient at x, linear between rows, clamped to the ends.
  double GapAt(double x) const;
  double GradientAt(double x) const;

  // u(y) = U1 + DP/(2 Mu) (y^2 - H y) - (U1 - U2) y / H, in cm/s.
  double VelocityAt(double x, double y) const;
  // The same for a gap H and gradient DP already interpolated at some x.
  double ProfileVelocity(double H, double DP, double y) const;
  // psi(y) = U1 y + DP/(2 Mu) (y^3/3 - H y^2/2) - (U1 - U2) y^2 / (2 H), in cm2/s:
  // the flow between roll 1 and the height y.
  double StreamAt(double x, double y) const;

  // Streamlines at `count` evenly spaced levels of psi between its extremes,
  // and the line u = 0 where the flow turns back: segments in (x, y) cm.
  std::vector<TSegment> Streamlines(int count) const;
  std::vector<TSegment> ZeroVelocityLine() const;

  // The levels Streamlines draws.
  std::vector<double> StreamLevels(int count) const;

private:
  // f(H, DP, y) sampled at every row and `Heights` + 1 fractions eta = y/H.
  template <class F> TScalarGrid Sample(F f) const;
  // Contour segments in (x, eta) mapped to (x, y = eta H(x)).
  std::vector<TSegment> ToHeights(std::vector<TSegment> s) const;
  double Interpolate(const std::vector<double>& v, double x) const;

  static constexpr int Heights = 40;
  double U1_, U2_, Mu_;
  std::vector<double> X_, H_, DP_;
  double hMax_ = 0, uMaxAbs_ = 0, psiMin_ = 0, psiMax_ = 0;
};

}  // namespace rollcoater

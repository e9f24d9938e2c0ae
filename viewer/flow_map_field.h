#pragma once
// The flow in the gap as the flow map draws it, from the rows of a results
// file: the velocity profile between the rolls at every x (Couette-Poiseuille
// for a Newtonian liquid, the power-law profile of the model for a file with
// an n line), its stream function, and their contour lines. y is the height
// above roll 1.
#include <cstddef>
#include <optional>
#include <vector>

#include "model/power_law.h"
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

  // The profile across the gap at one x: the gap, the gradient and, for a
  // power-law liquid, the terms of the profile the model gives the flow there.
  struct TProfile {
    double H = 0, DP = 0;
    TPowerLaw::TProfileTerms Terms;
  };
  TProfile ProfileAt(double x) const;

  // u(y) in cm/s. Newtonian: U1 + DP/(2 Mu) (y^2 - H y) - (U1 - U2) y / H;
  // power law: TPowerLaw::ProfileValue, the model's own profile.
  double Velocity(const TProfile& p, double y) const;
  double VelocityAt(double x, double y) const { return Velocity(ProfileAt(x), y); }
  // psi(y), the flow between roll 1 and the height y in cm2/s. Newtonian:
  // U1 y + DP/(2 Mu) (y^3/3 - H y^2/2) - (U1 - U2) y^2 / (2 H); power law:
  // the integral of u, by Gauss-Legendre quadrature.
  double Stream(const TProfile& p, double y) const;
  double StreamAt(double x, double y) const { return Stream(ProfileAt(x), y); }

  // Streamlines at `count` evenly spaced levels of psi between its extremes,
  // and the line u = 0 where the flow turns back: segments in (x, y) cm.
  std::vector<TSegment> Streamlines(int count) const;
  std::vector<TSegment> ZeroVelocityLine() const;

  // The levels Streamlines draws.
  std::vector<double> StreamLevels(int count) const;

private:
  // u or psi sampled at every row and `Heights` + 1 fractions eta = y/H.
  TScalarGrid SampleVelocity() const;
  TScalarGrid SampleStream() const;
  TScalarGrid EmptyGrid() const;
  // Contour segments in (x, eta) mapped to (x, y = eta H(x)).
  std::vector<TSegment> ToHeights(std::vector<TSegment> s) const;
  double Interpolate(const std::vector<double>& v, double x) const;
  // The same, the row after x looked up from `row`, the one of a point nearby, and kept there.
  double Interpolate(const std::vector<double>& v, double x, std::size_t& row) const;
  TProfile Profile(double H, double DP) const;

  static constexpr int Heights = 40;
  double U1_, U2_, Mu_;
  std::optional<TPowerLaw> law_;  // a file with an n line
  double H1_ = 0;                 // the gap at the film split, the table's last row
  std::vector<double> X_, H_, DP_;
  std::vector<TProfile> rows_;
  double hMax_ = 0, uMaxAbs_ = 0, psiMin_ = 0, psiMax_ = 0;
  // The samples, kept for the lines (a map is made from a few thousand rows at most: MapRows).
  TScalarGrid u_, psi_;
};

}  // namespace rollcoater

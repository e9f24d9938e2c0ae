#include "viewer/flow_map_field.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {
namespace {

using L = long double;

L NewtonianVelocity(L U1, L U2, L Mu, L H, L DP, L y) { return U1 + DP / (2 * Mu) * (y * y - H * y) - (U1 - U2) * y / H; }

L NewtonianStream(L U1, L U2, L Mu, L H, L DP, L y) {
  return U1 * y + DP / (2 * Mu) * (y * y * y / 3 - H * y * y / 2) - (U1 - U2) * y * y / (2 * H);
}

// The integral of u from y0 to y1 by three-point Gauss-Legendre quadrature:
// exact for a quintic, and the power-law profile is smooth within a piece
// but where it turns from one branch of |.|^(1/n + 1) to the other.
template <class Field, class Profile>
L StreamPiece(const Field& f, const Profile& p, double y0, double y1) {
  static constexpr double Node = 0.7745966692414834;  // sqrt(3/5)
  const L mid = (L(y0) + y1) / 2, half = (L(y1) - y0) / 2;
  return half * (5 * L(f.Velocity(p, static_cast<double>(mid - half * Node))) + 8 * L(f.Velocity(p, static_cast<double>(mid))) +
                 5 * L(f.Velocity(p, static_cast<double>(mid + half * Node)))) / 9;
}

}  // namespace

TRgb DivergingColour(double t) {
  struct TStop {
    double t;
    TRgb c;
  };
  static constexpr TStop Stops[] = {{-1.0, {33, 102, 172}}, {-0.5, {146, 197, 222}}, {0.0, {255, 255, 255}},
                                    {0.5, {244, 165, 130}}, {1.0, {178, 24, 43}}};
  t = std::clamp(std::isnan(t) ? 0.0 : t, -1.0, 1.0);
  std::size_t k = 0;
  while (k + 2 < std::size(Stops) && t > Stops[k + 1].t) ++k;
  const TStop& a = Stops[k];
  const TStop& b = Stops[k + 1];
  const double s = (t - a.t) / (b.t - a.t);
  auto mix = [s](int p, int q) { return static_cast<int>(std::lround(p + s * (q - p))); };
  return {mix(a.c.r, b.c.r), mix(a.c.g, b.c.g), mix(a.c.b, b.c.b)};
}

TFlowMapField::TFlowMapField(const TResultsData& r)
    : U1_(r.Inputs.U1), U2_(r.Inputs.U2), Mu_(r.Inputs.Mu) {
  // Rows with a positive gap, in increasing x (the file runs from the inlet on).
  for (std::size_t k = 0; k < r.Rows(); ++k) {
    if (!(r.H[k] > 0) || (!X_.empty() && r.X[k] <= X_.back())) continue;
    X_.push_back(r.X[k]);
    H_.push_back(r.H[k]);
    DP_.push_back(r.DP[k]);
  }
  if (X_.empty()) {
    X_ = {0.0};
    H_ = {1.0};
    DP_ = {0.0};
  }
  // The liquid of the file: the last row is the film split, where the power-law
  // profile is linear and the flow rate (U1 + U2) H1 / 2.
  if (!IsNewtonian(r.Inputs)) law_.emplace(r.Inputs);
  H1_ = H_.back();
  for (std::size_t i = 0; i < X_.size(); ++i) rows_.push_back(Profile(H_[i], DP_[i]));
  hMax_ = *std::max_element(H_.begin(), H_.end());
  u_ = SampleVelocity();
  psi_ = SampleStream();
  for (double v : u_.V) uMaxAbs_ = std::max(uMaxAbs_, std::fabs(v));
  if (!(uMaxAbs_ > 0) || !std::isfinite(uMaxAbs_)) uMaxAbs_ = 1;
  const auto [lo, hi] = std::minmax_element(psi_.V.begin(), psi_.V.end());
  psiMin_ = *lo;
  psiMax_ = *hi;
}

double TFlowMapField::Interpolate(const std::vector<double>& v, double x) const {
  std::size_t row = 0;
  return Interpolate(v, x, row);
}

double TFlowMapField::Interpolate(const std::vector<double>& v, double x, std::size_t& row) const {
  if (x <= X_.front()) return v.front();
  if (x >= X_.back()) return v.back();
  // The first row beyond x: the one given, the one after it, else searched.
  const auto beyond = [&](std::size_t k) { return k > 0 && k < X_.size() && X_[k - 1] <= x && x < X_[k]; };
  if (!beyond(row)) {
    if (beyond(row + 1)) ++row;
    else row = static_cast<std::size_t>(std::upper_bound(X_.begin(), X_.end(), x) - X_.begin());
  }
  const std::size_t k = row;
  const L s = (L(x) - X_[k - 1]) / (L(X_[k]) - X_[k - 1]);
  return static_cast<double>(v[k - 1] + s * (L(v[k]) - v[k - 1]));
}

double TFlowMapField::GapAt(double x) const { return Interpolate(H_, x); }
double TFlowMapField::GradientAt(double x) const { return Interpolate(DP_, x); }

TFlowMapField::TProfile TFlowMapField::Profile(double H, double DP) const {
  TProfile p{H, DP, {}};
  // The shape from the gap, as the model finds it: the file's dP/dx has three digits only.
  if (law_) p.Terms = law_->ProfileTerms(law_->Shape(law_->FlowRatio(H1_, H)));
  return p;
}

TFlowMapField::TProfile TFlowMapField::ProfileAt(double x) const { return Profile(GapAt(x), GradientAt(x)); }

double TFlowMapField::Velocity(const TProfile& p, double y) const {
  if (!law_) return static_cast<double>(NewtonianVelocity(U1_, U2_, Mu_, p.H, p.DP, y));
  if (y <= 0) return U1_;
  if (y >= p.H) return U2_;
  return law_->ProfileValue(p.Terms, y / p.H, 1);
}

double TFlowMapField::Stream(const TProfile& p, double y) const {
  if (!law_) return static_cast<double>(NewtonianStream(U1_, U2_, Mu_, p.H, p.DP, y));
  // As many pieces of [0, y] as the sampled heights have in the whole gap.
  const int pieces = std::max(1, static_cast<int>(std::ceil(Heights * std::min(1.0, std::fabs(y) / p.H))));
  L psi = 0;
  for (int i = 0; i < pieces; ++i) psi += StreamPiece(*this, p, y * i / pieces, y * (i + 1) / pieces);
  return static_cast<double>(psi);
}

TScalarGrid TFlowMapField::EmptyGrid() const {
  TScalarGrid g;
  g.Xs = X_;
  for (int j = 0; j <= Heights; ++j) g.Ys.push_back(static_cast<double>(j) / Heights);
  g.V.reserve(X_.size() * g.Ys.size());
  return g;
}

TScalarGrid TFlowMapField::SampleVelocity() const {
  TScalarGrid g = EmptyGrid();
  for (std::size_t i = 0; i < X_.size(); ++i)
    for (double eta : g.Ys) g.V.push_back(Velocity(rows_[i], static_cast<double>(L(eta) * H_[i])));
  return g;
}

TScalarGrid TFlowMapField::SampleStream() const {
  TScalarGrid g = EmptyGrid();
  for (std::size_t i = 0; i < X_.size(); ++i) {
    if (!law_) {
      for (double eta : g.Ys) g.V.push_back(Stream(rows_[i], static_cast<double>(L(eta) * H_[i])));
      continue;
    }
    // The integral of u piece by piece up the column, each piece once.
    L psi = 0;
    double below = 0;
    for (double eta : g.Ys) {
      const double y = static_cast<double>(L(eta) * H_[i]);
      psi += StreamPiece(*this, rows_[i], below, y);
      below = y;
      g.V.push_back(static_cast<double>(psi));
    }
  }
  return g;
}

std::vector<TSegment> TFlowMapField::ToHeights(std::vector<TSegment> s) const {
  // The segments come cell by cell along x: the row of one point is mostly the next one's.
  std::size_t row = 0;
  for (TSegment& seg : s)
    for (TPlanePoint* p : {&seg.a, &seg.b}) p->y *= Interpolate(H_, p->x, row);
  return s;
}

std::vector<double> TFlowMapField::StreamLevels(int count) const {
  std::vector<double> levels;
  const double step = (psiMax_ - psiMin_) / (count + 1);
  if (!(step > 0)) return levels;
  for (int k = 1; k <= count; ++k) levels.push_back(psiMin_ + k * step);
  return levels;
}

std::vector<TSegment> TFlowMapField::Streamlines(int count) const {
  return ToHeights(ContourSegments(psi_, StreamLevels(count)));
}

std::vector<TSegment> TFlowMapField::ZeroVelocityLine() const {
  return ToHeights(ContourSegments(u_, 0.0));
}

}  // namespace rollcoater

#include "viewer/flow_map_field.h"

#include <algorithm>
#include <cmath>

namespace rollcoater {
namespace {

using L = long double;

L Velocity(L U1, L U2, L Mu, L H, L DP, L y) { return U1 + DP / (2 * Mu) * (y * y - H * y) - (U1 - U2) * y / H; }

L Stream(L U1, L U2, L Mu, L H, L DP, L y) {
  return U1 * y + DP / (2 * Mu) * (y * y * y / 3 - H * y * y / 2) - (U1 - U2) * y * y / (2 * H);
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
  hMax_ = *std::max_element(H_.begin(), H_.end());
  const TScalarGrid u = Sample([this](L H, L DP, L y) { return Velocity(U1_, U2_, Mu_, H, DP, y); });
  const TScalarGrid psi = Sample([this](L H, L DP, L y) { return Stream(U1_, U2_, Mu_, H, DP, y); });
  for (double v : u.V) uMaxAbs_ = std::max(uMaxAbs_, std::fabs(v));
  if (!(uMaxAbs_ > 0)) uMaxAbs_ = 1;
  const auto [lo, hi] = std::minmax_element(psi.V.begin(), psi.V.end());
  psiMin_ = *lo;
  psiMax_ = *hi;
}

double TFlowMapField::Interpolate(const std::vector<double>& v, double x) const {
  if (x <= X_.front()) return v.front();
  if (x >= X_.back()) return v.back();
  const std::size_t k = static_cast<std::size_t>(std::upper_bound(X_.begin(), X_.end(), x) - X_.begin());
  const L s = (L(x) - X_[k - 1]) / (L(X_[k]) - X_[k - 1]);
  return static_cast<double>(v[k - 1] + s * (L(v[k]) - v[k - 1]));
}

double TFlowMapField::GapAt(double x) const { return Interpolate(H_, x); }
double TFlowMapField::GradientAt(double x) const { return Interpolate(DP_, x); }

double TFlowMapField::VelocityAt(double x, double y) const { return ProfileVelocity(GapAt(x), GradientAt(x), y); }

double TFlowMapField::ProfileVelocity(double H, double DP, double y) const {
  return static_cast<double>(Velocity(U1_, U2_, Mu_, H, DP, y));
}

double TFlowMapField::StreamAt(double x, double y) const {
  return static_cast<double>(Stream(U1_, U2_, Mu_, GapAt(x), GradientAt(x), y));
}

template <class F> TScalarGrid TFlowMapField::Sample(F f) const {
  TScalarGrid g;
  g.Xs = X_;
  for (int j = 0; j <= Heights; ++j) g.Ys.push_back(static_cast<double>(j) / Heights);
  g.V.reserve(X_.size() * g.Ys.size());
  for (std::size_t i = 0; i < X_.size(); ++i)
    for (double eta : g.Ys) g.V.push_back(static_cast<double>(f(H_[i], DP_[i], L(eta) * H_[i])));
  return g;
}

std::vector<TSegment> TFlowMapField::ToHeights(std::vector<TSegment> s) const {
  for (TSegment& seg : s)
    for (TPlanePoint* p : {&seg.a, &seg.b}) p->y *= GapAt(p->x);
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
  const TScalarGrid psi = Sample([this](L H, L DP, L y) { return Stream(U1_, U2_, Mu_, H, DP, y); });
  return ToHeights(ContourSegments(psi, StreamLevels(count)));
}

std::vector<TSegment> TFlowMapField::ZeroVelocityLine() const {
  return ToHeights(ContourSegments(Sample([this](L H, L DP, L y) { return Velocity(U1_, U2_, Mu_, H, DP, y); }), 0.0));
}

}  // namespace rollcoater

#include "model/power_law.h"

#include <cmath>
#include <limits>

#include "model/elementary.h"

namespace rollcoater {

namespace {

// P(x) = |x|^a.
double PowerOf(double x, double a) { return Power(std::fabs(x), a); }

// P'(x) = a sgn(x) |x|^(a-1), from P(x) = p; a > 1, so P'(0) = 0.
double SlopeOfPower(double x, double p, double a) { return x == 0 ? 0.0 : a * p / x; }

}  // namespace

TPowerLaw::TPowerLaw(const TCoaterCase& c) : n_(c.n), a_(1 / c.n + 1), K_(c.Mu), U1_(c.U1), U2_(c.U2) {
  // Binomial coefficients C(a, j): Num = -Sum_k>=1 C(a,2k) 2k/(2k+1) e^2k, Den = -2 Sum_k>=0 C(a,2k+1) e^(2k+1).
  double binomial = 1;  // C(a, 0)
  for (int j = 1; j <= 2 * SeriesTerms; ++j) {
    binomial *= (a_ - (j - 1)) / j;
    if (j % 2 == 1) {
      DenSeries_[(j - 1) / 2] = -2 * binomial;
    } else {
      NumSeries_[j / 2 - 1] = -binomial * j / (j + 1);
    }
  }
  // e/rho tends to 6n at rho = 0 (rho = e/(6n) there), an even function of rho.
  StartRatio_[0] = 6 * n_;
  StartSlope_[0] = 0;
  double e = 0;
  for (int i = 1; i <= StartNodes; ++i) {
    const double r = StartMax * i / StartNodes;
    e = Solve(r, i == 1 ? 6 * n_ * r : e * i / (i - 1)).e;
    StartRatio_[i] = e / r;
    StartSlope_[i] = (1 / Ratio(e).Slope - e / r) / r;  // d(e/r)/dr = (de/dr - e/r)/r
  }
}

double TPowerLaw::FlowRatio(double H1, double h) const {
  return (U1_ + U2_) * (h - H1) / (2 * h * (U1_ - U2_));
}

TPowerLaw::TRatio TPowerLaw::Ratio(double e) const {
  TRatio r;
  if (std::fabs(e) < SeriesLimit) {
    // rho = e Pn(x)/Pd(x) with x = e^2: Num = x Pn, Den = e Pd.
    const double x = e * e;
    double pn = 0, dpn = 0, pd = 0, dpd = 0;
    for (int k = SeriesTerms - 1; k >= 0; --k) {
      dpn = dpn * x + pn;
      pn = pn * x + NumSeries_[k];
      dpd = dpd * x + pd;
      pd = pd * x + DenSeries_[k];
    }
    r.Value = e * pn / pd;
    r.Slope = pn / pd + 2 * x * (dpn * pd - pn * dpd) / (pd * pd);
    r.DenOverE = pd;
    r.DenOverESlope = 2 * e * dpd;
    return r;
  }
  const double a = a_;
  const double p = PowerOf(1 + e, a), m = PowerOf(1 - e, a);
  const double sp = (1 + e) * p, sm = (1 - e) * m;  // S(1 + e), S(1 - e)
  const double dp = SlopeOfPower(1 + e, p, a), dm = SlopeOfPower(1 - e, m, a);
  const double num = (sp - sm) / (2 * e * (a + 1)) - (p + m) / 2;
  const double den = m - p;
  const double dnum = (p + m) / (2 * e) - (sp - sm) / (2 * e * e * (a + 1)) - (dp - dm) / 2;
  const double dden = -dm - dp;
  r.Value = num / den;
  r.Slope = (dnum * den - num * dden) / (den * den);
  r.DenOverE = den / e;
  r.DenOverESlope = (dden * e - den) / (e * e);
  return r;
}

TPowerLaw::TShape TPowerLaw::Solve(double r, double e) const {
  double lo = 0, hi = std::numeric_limits<double>::infinity();  // rho(lo) < r < rho(hi)
  for (int iteration = 0; iteration < 200; ++iteration) {
    const TRatio f = Ratio(e);
    const double d = f.Value - r;
    if (d == 0) return {e, f.DenOverE};
    (d < 0 ? lo : hi) = e;
    const double newton = e - d / f.Slope;
    if (newton > lo && newton < hi) {
      const double step = newton - e;
      // Quadratic convergence: the error left is about step^2/e, far below
      // 1e-12 e; Den/e moves to first order with the step.
      if (std::fabs(step) <= 1e-9 * newton) return {newton, f.DenOverE + step * f.DenOverESlope};
      e = newton;
    } else {
      e = std::isinf(hi) ? 2 * e : lo + (hi - lo) / 2;  // widen until rho passes r, then bisect
    }
    if (hi - lo <= 4 * std::numeric_limits<double>::epsilon() * e) return {e, Ratio(e).DenOverE};  // also false while hi is infinite
  }
  return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
}

TPowerLaw::TShape TPowerLaw::Shape(double rho) const {
  if (!std::isfinite(rho)) return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  if (rho == 0) return {0, DenSeries_[0]};  // the film split itself: Couette flow
  // rho is odd in e: solve for |rho| with e > 0.
  const double r = std::fabs(rho);
  double start;
  if (r < StartMax) {
    const double step = StartMax / StartNodes;
    const int i = static_cast<int>(r / step);
    const double t = r / step - i;
    const double t2 = t * t, t3 = t2 * t;
    start = r * ((2 * t3 - 3 * t2 + 1) * StartRatio_[i] + (t3 - 2 * t2 + t) * step * StartSlope_[i] +
                 (-2 * t3 + 3 * t2) * StartRatio_[i + 1] + (t3 - t2) * step * StartSlope_[i + 1]);
  } else {
    start = r * StartRatio_[StartNodes];
  }
  TShape shape = Solve(r, start);
  if (rho < 0) shape.e = -shape.e;  // Den/e is even
  return shape;
}

double TPowerLaw::Gradient(const TShape& shape, double h) const {
  if (shape.e == 0) return 0;
  // G = sgn(U1 - U2) (2 e K/h) (|U1 - U2| 2a/(h |Den/e|))^n
  const double v = U1_ - U2_;
  const double G = 2 * shape.e * K_ / h * Power(std::fabs(v) * 2 * a_ / (h * std::fabs(shape.DenOverE)), n_);
  return v < 0 ? -G : G;
}

double TPowerLaw::GradientAt(double H1, double h) const { return Gradient(Shape(FlowRatio(H1, h)), h); }

TPowerLaw::TProfileTerms TPowerLaw::ProfileTerms(const TShape& shape) const {
  // u = U1 + (U2 - U1) (P(1 + e - 2 e eta) - P(1 + e))/(P(1 - e) - P(1 + e))
  TProfileTerms t;
  t.e = shape.e;
  const double du = U2_ - U1_;
  if (t.e == 0) {
    t.Form = 0;
  } else if (std::fabs(t.e) < SeriesLimit) {
    // Relative to P(1 + e), without the cancellation of the difference.
    t.Form = 1;
    t.w = 2 * t.e / (1 + t.e);
    t.scale = du / ExpMinusOne(a_ * LogOnePlus(-t.w));
  } else {
    t.Form = 2;
    t.p = PowerOf(1 + t.e, a_);
    t.scale = du / (PowerOf(1 - t.e, a_) - t.p);
  }
  return t;
}

double TPowerLaw::ProfileValue(const TProfileTerms& t, double j, double last) const {
  switch (t.Form) {
    case 0: return U1_ + (U2_ - U1_) * (j / last);
    case 1: return U1_ + t.scale * ExpMinusOne(a_ * LogOnePlus(-t.w * j / last));
    default: return U1_ + t.scale * (PowerOf((1 + t.e) - 2 * t.e * j / last, a_) - t.p);
  }
}

void TPowerLaw::Profile(const TShape& shape, double* u, int count) const {
  const int last = count - 1;
  const TProfileTerms t = ProfileTerms(shape);
  u[0] = U1_;
  u[last] = U2_;
  for (int j = 1; j < last; ++j) u[j] = ProfileValue(t, j, last);
}

TPowerLaw::TWallRates TPowerLaw::WallShearRates(const TShape& shape, double h) const {
  // du/dy = (U2 - U1)/h (-2/(Den/e)) P'(1 + e - 2 e eta), at eta = 0 and 1.
  const double e = shape.e;
  const double scale = (U2_ - U1_) / h * (-2 / shape.DenOverE);
  const double a = a_;
  auto slope = [a](double z) { return z == 0 ? 0.0 : a * std::copysign(Power(std::fabs(z), a - 1), z); };
  return {scale * slope(1 + e), scale * slope(1 - e)};
}

double TPowerLaw::Stress(double rate) const { return K_ * std::copysign(Power(std::fabs(rate), n_), rate); }

}  // namespace rollcoater

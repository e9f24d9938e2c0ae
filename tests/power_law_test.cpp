// The power-law liquid against an independent solution written here: the
// gradient from a root solve in the zero-stress height c on the lubrication
// formulas as they stand (long double, c = h/2 + 1/t), the film split from
// adaptive Simpson quadrature of that gradient over the gap and a root solve
// for X1. Nothing of model/power_law is used for the expected values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/calculation.h"
#include "model/film_split.h"
#include "model/gap_summary.h"
#include "model/power_law.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

using L = long double;

// |actual - expected| <= tolerance, in long double.
testing::AssertionResult Within(L actual, L expected, L tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tolerance;
}

// sgn(x) |x|^p
L SignedPower(L x, L p) { return x == 0 ? 0 : std::copysign(std::pow(std::fabs(x), p), x); }

// The lubrication formulas of a power-law liquid between walls moving at U1
// (y = 0) and U2 (y = h), for a zero-stress height c.
struct TExactLiquid {
  L n, K, U1, U2;
  L a() const { return 1 / n + 1; }  // s + 1
  // A of u(y) = U1 + A (|y - c|^a - |c|^a)/a from u(h) = U2.
  L Amplitude(L h, L c) const { return a() * (U2 - U1) / (std::pow(std::fabs(h - c), a()) - std::pow(std::fabs(c), a())); }
  L Velocity(L h, L c, L y) const { return U1 + Amplitude(h, c) * (std::pow(std::fabs(y - c), a()) - std::pow(std::fabs(c), a())) / a(); }
  // q = U1 h + A/a [(S(h - c) + S(c))/(a + 1) - h |c|^a], S(x) = sgn(x)|x|^(a+1)
  L FlowRate(L h, L c) const {
    return U1 * h + Amplitude(h, c) / a() *
                        ((SignedPower(h - c, a() + 1) + SignedPower(c, a() + 1)) / (a() + 1) - h * std::pow(std::fabs(c), a()));
  }
  // G = sgn(A) K |A|^n
  L Gradient(L h, L c) const { return K * SignedPower(Amplitude(h, c), n); }

  // The zero-stress height for the flow rate q: t of c = h/2 + 1/t by the
  // Illinois variant of false position (q falls as t grows), from a bracket
  // that starts at the Newtonian t and doubles, to `tolerance` relative in t.
  // Loses about (c/h)^2 of the extended precision.
  L Height(L h, L q, L tolerance = 1e-18L) const {
    const L q0 = (U1 + U2) * h / 2;
    auto f = [&](L t) { return FlowRate(h, h / 2 + 1 / t) - q; };
    L t1 = 12 * (q - q0) / ((U2 - U1) * h * h);
    L f1 = f(t1);
    L t0 = 0, f0 = q0 - q;  // the Couette limit
    while ((f1 < 0) == (f0 < 0)) {
      t0 = t1;
      f0 = f1;
      t1 *= 2;
      f1 = f(t1);
    }
    int side = 0;
    for (int i = 0; i < 200 && std::fabs(t1 - t0) > tolerance * std::fabs(t1); ++i) {
      const L t = (t0 * f1 - t1 * f0) / (f1 - f0);
      const L ft = f(t);
      if (ft == 0) return h / 2 + 1 / t;
      if ((ft < 0) == (f1 < 0)) {
        t1 = t;
        f1 = ft;
        if (side == -1) f0 /= 2;
        side = -1;
      } else {
        t0 = t;
        f0 = ft;
        if (side == 1) f1 /= 2;
        side = 1;
      }
    }
    return h / 2 + 2 / (t0 + t1);
  }
};

TExactLiquid ExactLiquid(const TCoaterCase& c) { return {c.n, c.Mu, c.U1, c.U2}; }

// The gap of the rolls, in long double.
L Gap(const TCoaterCase& c, L x) { return c.H0 + c.R1 + c.R2 - std::sqrt(L(c.R1) * c.R1 - x * x) - std::sqrt(L(c.R2) * c.R2 - x * x); }

const double FlowIndices[] = {0.2, 0.4, 0.6, 0.8, 1.3, 1.8, 2.0};

TEST(PowerLaw, GradientMatchesAnIndependentRootSolve) {
  // Gaps from far upstream (rho near (U1 + U2)/(2 (U1 - U2))) through the
  // Couette neighbourhood to downstream of the split (rho < 0), and the
  // zero-stress height inside and outside the gap.
  const double H1 = 0.3;
  const double gaps[] = {5.0, 2.0, 1.0, 0.6, 0.45, 0.4, 0.35, 0.32, 0.305, 0.3003, 0.29, 0.27, 0.25, 0.2, 0.1};
  for (const double n : FlowIndices) {
    TCoaterCase c = DefaultCase();
    c.n = n;
    const TPowerLaw law(c);
    const TExactLiquid exact = ExactLiquid(c);
    for (const double h : gaps) {
      const L q = (L(c.U1) + c.U2) * H1 / 2;
      const L height = exact.Height(h, q), expected = exact.Gradient(h, height);
      // 1e-12, or what the closed forms here lose when c is far outside the gap.
      const L tolerance = std::max(1e-12L, 1e-15L * (height / h) * (height / h));
      EXPECT_TRUE(Within(law.GradientAt(H1, h), expected, tolerance * std::fabs(expected))) << "n = " << n << ", h = " << h;
    }
  }
}

TEST(PowerLaw, GradientNextToTheFilmSplit) {
  // Where c/h passes 1e4 the closed forms have no digits left; there the
  // gradient tends to 12 n K rho (U1 - U2)^n / h^(1 + n), rho = (U1 + U2)(h - H1)/(2 h (U1 - U2)),
  // with a relative error of order rho^2; and it is exactly 0 at the split.
  const double H1 = 0.3;
  for (const double n : FlowIndices) {
    TCoaterCase c = DefaultCase();
    c.n = n;
    const TPowerLaw law(c);
    EXPECT_EQ(law.GradientAt(H1, H1), 0.0);
    for (const double dh : {3e-9, -3e-9, 3e-12, 3e-7}) {
      const L h = H1 + dh;
      const L rho = (L(c.U1) + c.U2) * (h - H1) / (2 * h * (L(c.U1) - c.U2));
      const L expected = 12 * L(n) * c.Mu * rho * std::pow(L(c.U1) - c.U2, L(n)) / std::pow(h, 1 + L(n));
      EXPECT_TRUE(Within(law.GradientAt(H1, double(h)), expected, 1e-12L * std::fabs(expected))) << "n = " << n << ", h - H1 = " << dh;
    }
  }
}

// Three gaps with the inlet at least 3 cm upstream; nearer the nip the
// grid's end condition alone differs from exact quadrature by up to 1e-2.
TCoaterCase Geometry(int i) {
  TCoaterCase c = DefaultCase();
  if (i == 1) {
    c.R1 = c.R2 = 20;
    c.U1 = 30;
    c.U2 = -12;
    c.H0 = 0.1;
    c.X2 = -6;
    c.Mu = 0.5;
  } else if (i == 2) {
    c.R1 = 15;
    c.R2 = 8;
    c.U1 = 80;
    c.U2 = -40;
    c.H0 = 0.4;
    c.X2 = -3;
    c.Mu = 0.02;
  }
  return c;
}

TEST(PowerLaw, ProfileMeetsTheRollsAndCarriesTheFlow) {
  // At every grid point: U1 and U2 on the rolls; the zero-stress height found
  // here from the gradient alone (A = sgn(G) (|G|/K)^s, then u(h) = U2) gives
  // back the stored profile, and its closed-form integral is the flow rate
  // (U1 + U2) H1/2 of the film split. The summary's wall stresses, taken from
  // tau = K |du/dy|^(n-1) du/dy, are those of the stress balance tau = G (y - c).
  for (const double n : {0.4, 1.8}) {
    TCoaterCase c = Geometry(0);
    c.n = n;
    auto g = NewGrid();
    ASSERT_TRUE(Calculate(c, *g).Complete());
    const TExactLiquid exact = ExactLiquid(c);
    const L q = (L(c.U1) + c.U2) * g->H1 / 2;
    const L speed = L(c.U1) - c.U2;
    L tau1 = 0, tau2 = 0;
    for (int k = 0; k <= g->N; ++k) {
      SCOPED_TRACE(testing::Message() << "n = " << n << ", k = " << k);
      const L h = g->H[k], G = g->DP[k];
      ASSERT_EQ(g->U[k][0], c.U1);
      ASSERT_EQ(g->U[k][ProfilePoints - 1], c.U2);
      if (G == 0) {  // the film split: the linear profile
        ASSERT_EQ(k, g->N);
        for (int j = 0; j < ProfilePoints; ++j) EXPECT_TRUE(Within(g->U[k][j], c.U1 + (L(c.U2) - c.U1) * j / 20, 1e-12L * speed));
        const L couette = c.Mu * std::pow(speed / h, L(n));
        tau1 = std::max(tau1, couette);
        tau2 = std::max(tau2, couette);
        continue;
      }
      const L A = std::copysign(std::pow(std::fabs(G) / c.Mu, 1 / L(n)), G);
      // u(h) = U2 in t of c = h/2 + 1/t: A (|h - c|^a - |c|^a) falls from 0 to -inf as t falls from +inf to 0 (G > 0).
      auto wall = [&](L t) { const L cc = h / 2 + 1 / t; return A * (std::pow(std::fabs(h - cc), exact.a()) - std::pow(std::fabs(cc), exact.a())) - exact.a() * (L(c.U2) - c.U1); };
      L lo = G > 0 ? 1e-9L / h : -1e9L / h, hi = G > 0 ? 1e9L / h : -1e-9L / h;
      for (int i = 0; i < 80; ++i) {  // bisection of log |t|
        const L mid = G > 0 ? std::sqrt(lo * hi) : -std::sqrt(lo * hi);
        ((wall(mid) < 0) == (wall(lo) < 0) ? lo : hi) = mid;
      }
      const L cc = h / 2 + 2 / (lo + hi);
      for (int j = 1; j < ProfilePoints - 1; ++j) EXPECT_TRUE(Within(g->U[k][j], exact.Velocity(h, cc, h * j / 20), 1e-9L * speed)) << j;
      EXPECT_TRUE(Within(exact.FlowRate(h, cc), q, 1e-9L * std::fabs(q)));
      tau1 = std::max(tau1, std::fabs(G * (0 - cc)));
      tau2 = std::max(tau2, std::fabs(G * (h - cc)));
    }
    const TGapSummary s = SummarizeGap(c, *g);
    EXPECT_TRUE(Within(s.Tau1max, tau1, 1e-9L * tau1)) << n;
    EXPECT_TRUE(Within(s.Tau2max, tau2, 1e-9L * tau2)) << n;
  }
}

// The film split of the model by quadrature: P(x) = -Int_x^X1 G dx.
struct TExactSplit {
  L X1 = 0, H1 = 0, Hr = 0, Pmax = 0;
};

// Adaptive Simpson on [a, b] to the absolute tolerance tol.
L Simpson(const std::function<L(L)>& f, L a, L b, L fa, L fm, L fb, L whole, L tol, int depth) {
  const L m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
  const L flm = f(lm), frm = f(rm);
  const L left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
  if (depth == 0 || std::fabs(left + right - whole) <= 15 * tol) return left + right + (left + right - whole) / 15;
  return Simpson(f, a, m, fa, flm, fm, left, tol / 2, depth - 1) + Simpson(f, m, b, fm, frm, fb, right, tol / 2, depth - 1);
}

L Integral(const std::function<L(L)>& f, L a, L b, L tol) {
  const L fa = f(a), fm = f((a + b) / 2), fb = f(b);
  return Simpson(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), tol, 40);
}

// x with Gap(x) = H on the inlet side of the nip.
L UpstreamPoint(const TCoaterCase& c, L H) {
  L lo = c.X2, hi = 0;
  for (int i = 0; i < 100; ++i) {
    const L mid = (lo + hi) / 2;
    (Gap(c, mid) > H ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The split whose pressure returns to zero at X2 + inletShift, searched for
// from a bracket around `guess` (which only saves scanning).
TExactSplit SolveByQuadrature(const TCoaterCase& c, L guess, L inletShift = 0) {
  const TExactLiquid exact = ExactLiquid(c);
  const L speed = L(c.U1) - c.U2, sum = L(c.U1) + c.U2;
  auto gradient = [&](L H1) {
    return [&exact, &c, H1, speed, sum](L x) -> L {
      const L h = Gap(c, x);
      const L rho = sum * (h - H1) / (2 * h * speed);
      // Next to the split the closed forms have no digits left: the limit, exact to order rho^2.
      if (std::fabs(rho) < 1e-5L) return 12 * exact.n * exact.K * rho * std::pow(speed, exact.n) / std::pow(h, 1 + exact.n);
      return exact.Gradient(h, exact.Height(h, sum * H1 / 2, 1e-13L));
    };
  };
  // The Couette pressure scale of the gap, for the quadrature's tolerance.
  const L scale = c.Mu * std::pow(speed / c.H0, L(c.n)) * std::sqrt(L(c.R1) * c.H0) / c.H0;
  auto inlet = [&](L X1) { return -Integral(gradient(Gap(c, X1)), c.X2 + inletShift, X1, 1e-7L * scale); };
  // The inlet pressure grows with X1: widen a bracket around the guess, then Illinois false position.
  L width = 0.005, lo = guess - width, hi = guess + width;
  L plo = inlet(lo), phi = inlet(hi);
  while (plo > 0 || phi < 0) {
    width *= 2;
    if (plo > 0) plo = inlet(lo = std::max(guess - width, L(1e-3)));
    if (phi < 0) phi = inlet(hi = guess + width);
  }
  for (int i = 0; i < 100 && hi - lo > 1e-8L; ++i) {
    const L mid = (lo * phi - hi * plo) / (phi - plo), p = inlet(mid);
    if (p < 0) {
      lo = mid;
      plo = p;
      phi /= 2;
    } else {
      hi = mid;
      phi = p;
      plo /= 2;
    }
  }
  TExactSplit s;
  s.X1 = (lo + hi) / 2;
  s.H1 = Gap(c, s.X1);
  s.Hr = s.H1 * c.U1 / (2 * (c.U1 + std::fabs(L(c.U2))));
  s.Pmax = Integral(gradient(s.H1), c.X2 + inletShift, UpstreamPoint(c, s.H1), 1e-7L * scale);
  return s;
}

TEST(PowerLaw, AgreesWithQuadratureOfTheGap) {
  // X1, H1 and Hr within 3e-4 relative and Pmax within 3e-3, or within 3 times
  // what the grid alone makes where that is larger: the difference the same
  // comparison shows for the Newtonian liquid in the gap, or the change of the
  // exact split when its inlet condition moves by one grid step (the search
  // stops once the pressure changes sign within the first grid interval).
  auto relative = [](L model, L exact) { return std::fabs(model / exact - 1); };
  for (int geometry = 0; geometry < 3; ++geometry) {
    auto g = NewGrid();
    TCoaterCase c = Geometry(geometry);
    ASSERT_TRUE(Calculate(c, *g).Complete());
    const TExactSplit newtonian = SolveByQuadrature(c, g->X1);
    const L newtonianX1 = relative(g->X1, newtonian.X1), newtonianPmax = relative(SummarizeGap(c, *g).Pmax, newtonian.Pmax);
    for (const double n : {0.4, 0.6, 0.8, 1.3, 1.8}) {
      SCOPED_TRACE(testing::Message() << "geometry " << geometry << ", n = " << n);
      c.n = n;
      ASSERT_TRUE(Calculate(c, *g).Complete());
      const double Pmax = SummarizeGap(c, *g).Pmax;
      const TExactSplit exact = SolveByQuadrature(c, g->X1);
      const TExactSplit shifted = SolveByQuadrature(c, exact.X1, GridSpacing);
      const L split = 3 * std::max({1e-4L, newtonianX1, relative(shifted.X1, exact.X1)});
      const L peak = 3 * std::max({1e-3L, newtonianPmax, relative(shifted.Pmax, exact.Pmax)});
      EXPECT_LE(relative(g->X1, exact.X1), split) << g->X1 << " " << double(exact.X1);
      EXPECT_LE(relative(g->H1, exact.H1), split) << g->H1 << " " << double(exact.H1);
      EXPECT_LE(relative(g->Hr, exact.Hr), split) << g->Hr << " " << double(exact.Hr);
      EXPECT_LE(relative(Pmax, exact.Pmax), peak) << Pmax << " " << double(exact.Pmax);
    }
  }
}

TEST(PowerLaw, ShearThinningLowersThePressureAndMovesTheSplitDownstream) {
  // The same K: at the gap's shear rates (well above 1/s) a shear-thinning
  // liquid is thinner, so it builds less pressure and splits later.
  for (int geometry = 0; geometry < 3; ++geometry) {
    SCOPED_TRACE(testing::Message() << "geometry " << geometry);
    TCoaterCase c = Geometry(geometry);
    auto g = NewGrid();
    double lastPmax = 0, lastF = 0, lastX1 = 0;
    for (const double n : {0.4, 0.6, 0.8, 1.0}) {
      c.n = n;
      ASSERT_TRUE(Calculate(c, *g).Complete());
      const TGapSummary s = SummarizeGap(c, *g);
      if (n > 0.4) {
        EXPECT_GT(s.Pmax, lastPmax) << n;
        EXPECT_GT(s.F, lastF) << n;
        EXPECT_LT(g->X1, lastX1) << n;
      }
      lastPmax = s.Pmax;
      lastF = s.F;
      lastX1 = g->X1;
    }
  }
}

TEST(PowerLaw, ContinuousNextToTheNewtonianLiquid) {
  // A hair from n = 1 the power-law path agrees with the Newtonian one to 1e-6,
  // every design quantity and every table value.
  for (int geometry = 0; geometry < 3; ++geometry) {
    const TCoaterCase newtonian = Geometry(geometry);
    auto ref = NewGrid();
    ASSERT_TRUE(Calculate(newtonian, *ref).Complete());
    const TGapSummary r = SummarizeGap(newtonian, *ref);
    for (const double n : {1 - 1e-9, 1 + 1e-9}) {
      SCOPED_TRACE(testing::Message() << "geometry " << geometry << ", n = 1 " << (n < 1 ? "- " : "+ ") << "1e-9");
      TCoaterCase c = newtonian;
      c.n = n;
      auto g = NewGrid();
      ASSERT_TRUE(Calculate(c, *g).Complete());
      const TGapSummary s = SummarizeGap(c, *g);
      ASSERT_EQ(g->N, ref->N);
      auto near = [](double a, double b, double scale) { EXPECT_TRUE(Within(a, b, 1e-6 * scale)); };
      near(g->X1, ref->X1, ref->X1);
      near(g->H1, ref->H1, ref->H1);
      near(g->Hr, ref->Hr, ref->Hr);
      near(g->Qr, ref->Qr, ref->Qr);
      const std::pair<double, double> figures[] = {
          {s.Pmax, r.Pmax}, {s.Pmin, r.Pmin}, {s.F, r.F}, {s.Tau1max, r.Tau1max}, {s.Tau2max, r.Tau2max}};
      for (const auto& [a, b] : figures) near(a, b, std::fabs(b));
      const double DPmax = std::fabs(*std::max_element(ref->DP, ref->DP + ref->N + 1, [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
      for (int k = 0; k <= g->N; ++k) {
        near(g->P[k], ref->P[k], r.Pmax);
        near(g->DP[k], ref->DP[k], DPmax);
        for (int j = 0; j < ProfilePoints; ++j) near(g->U[k][j], ref->U[k][j], newtonian.U1 - newtonian.U2);
      }
    }
  }
}

}  // namespace
}  // namespace rollcoater

#pragma once
// One step of Gill's variant of the fourth-order Runge-Kutta method for
// dy/dx = f(x, y), with Gill's constants as the decimal values below.
#include <stdexcept>

#include "model/extended.h"

namespace rollcoater {

inline constexpr int MaxRkgComponents = 10;

// f(x, y, F) writes the n derivatives at (x, y) into F. y holds n doubles and
// is advanced in place to x + h; h may be negative. n < 1 leaves y as it is
// (f is still called four times). K, y and Q are stored as doubles after each
// assignment; the arithmetic inside one assignment is extended.
template <typename Derivative>
void RungeKuttaGill(int n, double* y, double h, double x, Derivative&& f) {
  using L = TExtended;
  // Gill's constants and the other numbers of the step, as extended values.
  constexpr L Half = L(0.5L), G1 = L(0.29289321881L), G2 = L(0.12132034356L), G3 = L(0.58578643763L),
              G4 = L(1.7071067812L), G5 = L(-4.1213203436L), G6 = L(3.4142135624L), Six = L(6.0L), Three = L(3.0L);
  if (n > MaxRkgComponents) throw std::length_error("RungeKuttaGill: more than 10 components");
  double F[MaxRkgComponents];
  double K[MaxRkgComponents];
  double Q[MaxRkgComponents];
  const double xMid = static_cast<double>(x + Half * h);
  const double xEnd = static_cast<double>(L(x) + h);

  // k1 = h f(x, y);            y += k1/2;                  q = k1
  f(x, static_cast<const double*>(y), F);
  for (int i = 0; i < n; ++i) {
    K[i] = static_cast<double>(L(h) * F[i]);
    y[i] = static_cast<double>(Half * K[i] + y[i]);
    Q[i] = K[i];
  }
  // k2 = h f(x + h/2, y);      y += (1 - 1/sqrt2)(k2 - q); q = (3/sqrt2 - 2) q + (2 - sqrt2) k2
  f(xMid, static_cast<const double*>(y), F);
  for (int i = 0; i < n; ++i) {
    K[i] = static_cast<double>(L(h) * F[i]);
    y[i] = static_cast<double>((L(K[i]) - Q[i]) * G1 + y[i]);
    Q[i] = static_cast<double>(G2 * Q[i] + G3 * K[i]);
  }
  // k3 = h f(x + h/2, y);      y += (1 + 1/sqrt2)(k3 - q); q = -(3/sqrt2 + 2) q + (2 + sqrt2) k3
  f(xMid, static_cast<const double*>(y), F);
  for (int i = 0; i < n; ++i) {
    K[i] = static_cast<double>(L(h) * F[i]);
    y[i] = static_cast<double>((L(K[i]) - Q[i]) * G4 + y[i]);
    Q[i] = static_cast<double>(G5 * Q[i] + G6 * K[i]);
  }
  // k4 = h f(x + h, y);        y += k4/6 - q/3
  f(xEnd, static_cast<const double*>(y), F);
  for (int i = 0; i < n; ++i) {
    K[i] = static_cast<double>(L(h) * F[i]);
    y[i] = static_cast<double>((K[i] / Six + y[i]) - Q[i] / Three);
  }
}

}  // namespace rollcoater

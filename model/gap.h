#pragma once
// The gap between the rolls and the Reynolds pressure gradient.
#include "model/coater_case.h"
#include "model/solution_grid.h"

namespace rollcoater {

// h(x) = H0 + R1 + R2 - sqrt(R1^2 - x^2) - sqrt(R2^2 - x^2), in cm; defined
// for |x| <= min(R1, R2). Throws TFloatError where it is not defined.
double GapHeight(const TCoaterCase& c, double x);

// dP/dx = 6 Mu (U1 + U2) (h - H1) / h^3 in Pa/cm, for a gap h when the gap at
// the film split is H1.
double PressureGradientAt(const TCoaterCase& c, double H1, double h);

// The derivative of the pressure march: the gradient at the grid's CurrentGap.
inline double PressureGradient(const TCoaterCase& c, const TSolutionGrid& g) {
  return PressureGradientAt(c, g.H1, g.CurrentGap);
}

}  // namespace rollcoater

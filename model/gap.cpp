#include "model/gap.h"

#include <cmath>

#include "model/extended.h"
#include "model/float_check.h"

namespace rollcoater {

double GapHeight(const TCoaterCase& c, double x) {
  using L = TExtended;
  const L t1 = Sqrt(L(c.R1) * c.R1 - L(x) * x);
  const L e = (L(c.H0) + c.R1) - t1 + c.R2;
  const L t2 = Sqrt(L(c.R2) * c.R2 - L(x) * x);
  const double h = static_cast<double>(e - t2);
  if (FloatErrorIn(h)) {
    const TFloatFault fault = PendingFloatFault();
    // Only the square root of a negative number is an invalid operation here:
    // the position lies beyond the smaller roll. Upstream of the nip the march
    // reaches X2; downstream only a film-split trial goes.
    if (fault != TFloatFault::Invalid) RaiseFloatError(fault, "the gap could not be computed at " + PositionText("x", x));
    RaiseFloatError(fault, "the gap is undefined at " + PositionText("x", x) + " because it lies beyond the smaller roll radius" +
                               (x < 0 ? "; move the inlet stagnation point X2 nearer the nip" : ""));
  }
  return h;
}

double PressureGradientAt(const TCoaterCase& c, double H1, double h) {
  using L = TExtended;
  L a = (6 * L(c.Mu)) / (L(H1) * H1);
  a = a * (L(c.U1) + c.U2);
  a = a * (1 - L(H1) / h);
  a = a * (L(H1) / h);
  a = a * (L(H1) / h);
  return static_cast<double>(a);
}

}  // namespace rollcoater

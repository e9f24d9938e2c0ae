#pragma once
// Pressure gradient and velocity profile at every grid point, and the film
// that roll 1 carries over beyond the film split.
#include "model/coater_case.h"
#include "model/solution_grid.h"

namespace rollcoater {

class TPowerLaw;

// Reads H1, N and H[0..N]; writes DP[0..N], U[0..N][0..20], Qr and Hr.
void ComputeFlowField(const TCoaterCase& c, TSolutionGrid& g);

// The same for the power-law liquid `law` (made from `c`): its gradient and u(y).
void ComputePowerLawFlowField(const TCoaterCase& c, const TPowerLaw& law, TSolutionGrid& g);

}  // namespace rollcoater

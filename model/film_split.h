#pragma once
// The film-split search: shoot the pressure backwards from a trial film-split
// position X1 to the inlet stagnation point X2 and correct X1 until the
// pressure returns to zero there.
#include <functional>

#include "model/coater_case.h"
#include "model/extended.h"
#include "model/solution_grid.h"

namespace rollcoater {

inline constexpr double GridSpacing = 0.01;  // cm; the march steps by -GridSpacing
inline constexpr int MaxSearchTrials = 1000;

enum class TMarchResult {
  Marched,
  TooFewPoints,   // N < 1: no grid interval to test
  TooManyPoints,  // N > MaxGridIndex: beyond the grid's capacity
};

enum class TSearchResult {
  SplitFound,
  SplitNotFound,   // no usable trial within MaxSearchTrials
  RangeTooLong,    // a trial needed more grid points than the grid holds
};

// (X1 - X2)/0.01 at extended precision: the grid size N before rounding.
TExtended GridQuotient(double X1, double X2);

// The zero of the line through (Xp, Pp) and (Xn, Pn), computed in three stored
// steps: slope a = (Pn - Pp)/(Xn - Xp), intercept b = Pn - a Xn, X1 = -b/a.
double FalsePositionPoint(double Xp, double Pp, double Xn, double Pn);

// The pressure gradient dP/dx (Pa/cm) the march integrates, at the gap h for
// a trial whose film split has the gap H1.
using TPressureGradientFn = std::function<double(double H1, double h)>;

// One backward march for the trial X1: fills X1, H1, N, X, H, P of the grid.
// Nothing is written to the arrays unless the grid size is usable. Without a
// gradient it is the Newtonian one, PressureGradientAt.
TMarchResult MarchPressure(const TCoaterCase& c, TSolutionGrid& g, double X1);
TMarchResult MarchPressure(const TCoaterCase& c, TSolutionGrid& g, double X1, const TPressureGradientFn& gradient);

// Called after each trial's march with the trial X1 and its inlet-end pressure
// P[0] (0 when the trial's grid was unusable).
using TTrialObserver = std::function<void(double X1, double P0)>;

// Afterwards X1, H1, N, X, H, P hold the last trial's march. Without a
// gradient it is the Newtonian one.
TSearchResult FindFilmSplit(const TCoaterCase& c, TSolutionGrid& g, const TTrialObserver& onTrial = {});
TSearchResult FindFilmSplit(const TCoaterCase& c, TSolutionGrid& g, const TPressureGradientFn& gradient,
                            const TTrialObserver& onTrial = {});

}  // namespace rollcoater

#pragma once
// Design quantities of a solution: pressure extremes, the force that pushes
// the rolls apart, the net flow and the largest shear stresses on the rolls.
#include <span>
#include <string>

#include "model/coater_case.h"
#include "model/solution_grid.h"

namespace rollcoater {

// What a table of positions (cm) and pressures (Pa) tells, whether it comes
// from a solution grid or from a results file that was read back.
struct TPressureSummary {
  double Pmax = 0, xPmax = 0;  // largest pressure (Pa) and its first position (cm)
  double Pmin = 0, xPmin = 0;  // smallest pressure and its first position
  double F = 0;                // roll-separating force per metre of width, N/m
};

struct TGapSummary {
  double Pmax = 0, xPmax = 0;
  double Pmin = 0, xPmin = 0;
  double F = 0;
  double Q = 0;        // net flow through the gap, cm3/s per cm: (U1 + U2) H1 / 2
  double Tau1max = 0;  // largest |shear stress| on roll 1 (y = 0), Pa
  double Tau2max = 0;  // largest |shear stress| on roll 2 (y = H), Pa
};

// X and P of equal length, at least one point. F is the trapezoid sum of P dx
// in Pa.cm, times 0.01 for N/m.
TPressureSummary SummarizePressure(std::span<const double> X, std::span<const double> P);

// From the grid of a complete run, points 0..N.
TGapSummary SummarizeGap(const TCoaterCase& c, const TSolutionGrid& g);

// "Floating-point overflow: ..." naming the first quantity of `s` beyond the
// range of a double, or "" when every one is finite. A case with such a
// quantity is a floating-point overflow, not a result.
std::string SummaryOverflow(const TGapSummary& s);

}  // namespace rollcoater

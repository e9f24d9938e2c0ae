/*
 * Runs the film-split search and, only if that succeeds, the flow field on the same grid, by a
 * Newtonian or a power-law route. Search results and floating-point exceptions both end up as a
 * status in the returned outcome.
 */
#include "model/calculation.h"

#include <cmath>

#include "model/film_split.h"
#include "model/float_check.h"
#include "model/flow_field.h"
#include "model/power_law.h"
#include "model/run_error.h"

namespace rollcoater {

void ClearResult(TSolutionGrid& g) {
  // N is the last row's index, so -1 means no rows, while 0 would still mean one.
  g.N = -1;
  g.X1 = g.H1 = g.Qr = g.Hr = g.CurrentGap = 0;
}

namespace {

TCalcStatus StatusOf(TSearchResult r) {
  switch (r) {
    case TSearchResult::SplitFound: break;
    case TSearchResult::SplitNotFound: return TCalcStatus::SplitNotFound;
    case TSearchResult::RangeTooLong: return TCalcStatus::RangeTooLong;
  }
  return TCalcStatus::Complete;
}

// The power-law gradient for the march; a shape not found (NaN without a
// raised flag) ends the run as an invalid operation.
TPressureGradientFn PowerLawGradient(const TPowerLaw& law) {
  // The closure holds law by reference, so law must outlive the search that calls it.
  return [&law](double H1, double h) {
    const TPowerLaw::TShape shape = law.Shape(law.FlowRatio(H1, h));
    // With a flag already pending, the NaN passes on into Gradient instead of raising a second
    // error here.
    if (std::isnan(shape.e) && !FloatErrorPending())
      RaiseFloatError(TFloatFault::Invalid, "the power-law pressure gradient could not be found for " + PositionText("h", h));
    return law.Gradient(shape, h);
  };
}

}  // namespace

TCalcOutcome Calculate(const TCoaterCase& c, TSolutionGrid& g) {
  TCalcOutcome out;
  ClearFloatFlags();
  try {
    const TTrialObserver countTrials = [&out](double, double) { ++out.Trials; };
    if (IsNewtonian(c)) {
      out.Status = StatusOf(FindFilmSplit(c, g, countTrials));
      if (out.Complete()) ComputeFlowField(c, g);
    } else {
      const TPowerLaw law(c);
      out.Status = StatusOf(FindFilmSplit(c, g, PowerLawGradient(law), countTrials));
      if (out.Complete()) ComputePowerLawFlowField(c, law, g);
    }
  } catch (const TFloatError& e) {
    // Trials counted before the throw stay in the outcome.
    out.Status = TCalcStatus::FloatError;
    out.Description = e.what();
    out.Fault = e.Fault();
  }
  ClearFloatFlags();
  if (!out.Complete()) ClearResult(g);
  return out;
}

}  // namespace rollcoater

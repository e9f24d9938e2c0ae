#include "model/calculation.h"

#include "model/film_split.h"
#include "model/float_check.h"
#include "model/flow_field.h"
#include "model/run_error.h"

namespace rollcoater {

void ClearResult(TSolutionGrid& g) {
  g.N = -1;
  g.X1 = g.H1 = g.Qr = g.Hr = g.CurrentGap = 0;
}

TCalcOutcome Calculate(const TCoaterCase& c, TSolutionGrid& g) {
  TCalcOutcome out;
  ClearFloatFlags();
  try {
    switch (FindFilmSplit(c, g, [&out](double, double) { ++out.Trials; })) {
      case TSearchResult::SplitFound: break;
      case TSearchResult::SplitNotFound: out.Status = TCalcStatus::SplitNotFound; break;
      case TSearchResult::RangeTooLong: out.Status = TCalcStatus::RangeTooLong; break;
    }
    if (out.Complete()) ComputeFlowField(c, g);
  } catch (const TFloatError& e) {
    out.Status = TCalcStatus::FloatError;
    out.Description = e.what();
    out.Fault = e.Fault();
  }
  ClearFloatFlags();
  if (!out.Complete()) ClearResult(g);
  return out;
}

}  // namespace rollcoater

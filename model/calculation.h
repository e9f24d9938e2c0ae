#pragma once
// The one way to calculate a case: film-split search and flow field on a grid,
// with the floating-point flags cleared first and the outcome told, never thrown.
#include <string>

#include "model/coater_case.h"
#include "model/run_error.h"
#include "model/solution_grid.h"

namespace rollcoater {

enum class TCalcStatus {
  Complete,       // the grid holds the result
  SplitNotFound,  // no usable trial within the search's limits
  RangeTooLong,   // a trial needed more grid points than the grid holds
  FloatError,     // an invalid operation, a division by zero or an overflow
};

struct TCalcOutcome {
  TCalcStatus Status = TCalcStatus::Complete;
  std::string Description;  // what the floating-point error was and where; empty otherwise
  TFloatFault Fault = TFloatFault::None;  // its kind; None unless FloatError
  int Trials = 0;           // marches the search made
  bool Complete() const { return Status == TCalcStatus::Complete; }
};

// Runs the search and the flow field for `c` on `g`. The floating-point flags
// are cleared before and after, so the caller needs to care for neither. After
// any outcome but Complete, g.N is -1 and X1, H1, Qr and Hr are 0, so nothing
// can take the grid for a result; the case is only read.
TCalcOutcome Calculate(const TCoaterCase& c, TSolutionGrid& g);

// What Calculate leaves after a failure: N = -1 and X1, H1, Qr, Hr = 0.
void ClearResult(TSolutionGrid& g);

}  // namespace rollcoater

/*
 * Reduces a case to one outcome record that callers test with Ok() instead of catching exceptions.
 * The input rules run first and stop at the first one broken; only a case that passes them is
 * calculated, and the calculation's status is then translated into the same record.
 */
#include "app/case_outcome.h"

#include <cmath>

#include "model/inputs.h"

namespace rollcoater {
namespace {

TCaseOutcome Broken(std::string message, std::vector<std::string_view> inputs) {
  TCaseOutcome o;
  o.Kind = TOutcomeKind::Input;
  o.Message = std::move(message);
  o.Inputs = std::move(inputs);
  return o;
}

}  // namespace

std::string_view OutcomeKindText(TOutcomeKind kind) {
  switch (kind) {
    case TOutcomeKind::Ok: return "ok";
    case TOutcomeKind::Input: return "input";
    case TOutcomeKind::SplitNotFound: return "split-not-found";
    case TOutcomeKind::RangeTooLong: return "range-too-long";
    case TOutcomeKind::FloatError: return "float-error";
  }
  return "";
}

TCaseOutcome CheckCase(const TCoaterCase& c, TInputRules rules) {
  // Finiteness is tested before the other rules because a NaN makes comparisons such as U2 >= 0
  // false and would slip past them.
  for (const TInputInfo& in : Inputs)
    if (!std::isfinite(c.*in.Field)) return Broken(std::string(MsgInputNotProper), {in.Name});
  // Reverse running with roll 1 faster than roll 2, and the inlet upstream of the nip.
  if (c.U2 >= 0) return Broken(std::string(MsgImproperValue), {"U2"});
  if (c.U1 < 0) return Broken(std::string(MsgImproperValue), {"U1"});
  if (c.X2 >= 0) return Broken(std::string(MsgImproperValue), {"X2"});
  // Equality breaks the rule too: U1 = 3 with U2 = -3 is refused. As U2 is negative here, U1 = 0
  // also ends at this line.
  if (std::fabs(c.U2) >= c.U1) return Broken(std::string(MsgU1Larger), {"U1", "U2"});
  if (!(c.n >= MinFlowIndex && c.n <= MaxFlowIndex)) return Broken(std::string(MsgFlowIndexRange), {"n"});
  if (rules == TInputRules::Physical) {
    for (const TInputInfo& in : Inputs)
      if (in.Positive && !(c.*in.Field > 0)) return Broken(std::string(in.Name) + " must be positive", {in.Name});
  }
  return {};
}

TCaseOutcome CalculationOutcome(const TCalcOutcome& o) {
  TCaseOutcome out;
  // Copied whatever the status, so the trial count of a failed search still reaches the caller.
  out.Calc = o;
  switch (o.Status) {
    case TCalcStatus::Complete: break;
    case TCalcStatus::SplitNotFound:
      out.Kind = TOutcomeKind::SplitNotFound;
      out.Message = MsgSplitNotFound;
      break;
    case TCalcStatus::RangeTooLong:
      out.Kind = TOutcomeKind::RangeTooLong;
      out.Message = MsgRangeTooLong;
      break;
    case TCalcStatus::FloatError:
      out.Kind = TOutcomeKind::FloatError;
      out.Message = o.Description;
      break;
  }
  return out;
}

TCaseOutcome CheckAndCalculate(const TCoaterCase& c, TSolutionGrid& g, TInputRules rules) {
  TCaseOutcome checked = CheckCase(c, rules);
  if (!checked.Ok()) {
    // Without this the grid would still hold the previous case's result beside a failed outcome.
    ClearResult(g);
    return checked;
  }
  return CalculationOutcome(Calculate(c, g));
}

}  // namespace rollcoater

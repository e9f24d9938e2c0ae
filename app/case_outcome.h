#pragma once
// One case checked against the input rules and calculated: how it ended, the
// program's message for it, and for a broken input rule the inputs it names.
// The desktop program, the command-line tool, the sweep, the target solve,
// the viewer's live case and the Python module all take their outcome from here.
#include <string>
#include <string_view>
#include <vector>

#include "model/calculation.h"
#include "model/coater_case.h"
#include "model/solution_grid.h"

namespace rollcoater {

inline constexpr std::string_view MsgInputNotProper = "Input data is not proper, try again!";
inline constexpr std::string_view MsgImproperValue = "Improper input value !";
inline constexpr std::string_view MsgU1Larger = "U1 should be larger than |U2| !";
inline constexpr std::string_view MsgFileCanNotOpen = "File can not open!";
inline constexpr std::string_view MsgSplitNotFound = "Film split point can not be found!";
inline constexpr std::string_view MsgRangeTooLong = "Calculation range is too long!";
inline constexpr std::string_view MsgFlowIndexRange = "Flow behaviour index n must be between 0.2 and 2 !";

enum class TOutcomeKind { Ok, Input, SplitNotFound, RangeTooLong, FloatError };

// "ok", "input", "split-not-found", "range-too-long", "float-error".
std::string_view OutcomeKindText(TOutcomeKind kind);

enum class TInputRules {
  Window,    // the window's: every input a finite number, U2 < 0, U1 >= 0, X2 < 0, U1 > |U2|; then 0.2 <= n <= 2
  Physical,  // the window's, then every input that is only physical when positive (R1, R2, H0, Mu) > 0
};

struct TCaseOutcome {
  TOutcomeKind Kind = TOutcomeKind::Ok;
  std::string Message;  // the program's message; empty when Ok
  // Input: the inputs of the broken rule ("U2" for U2 >= 0; "U1", "U2" for U1 <= |U2|).
  std::vector<std::string_view> Inputs;
  TCalcOutcome Calc;  // the calculation's own outcome (search trials, fault); default when not calculated
  bool Ok() const { return Kind == TOutcomeKind::Ok; }
};

// The first rule of `rules` that `c` breaks, in order (Kind Input), or Ok.
TCaseOutcome CheckCase(const TCoaterCase& c, TInputRules rules = TInputRules::Window);

// The outcome of a calculation of a case that passed the rules.
TCaseOutcome CalculationOutcome(const TCalcOutcome& o);

// Checks `c` and, when it passes, calculates it on `g` (after a failure g.N is -1).
TCaseOutcome CheckAndCalculate(const TCoaterCase& c, TSolutionGrid& g, TInputRules rules = TInputRules::Window);

}  // namespace rollcoater

#pragma once
// Solving for the operating point that gives a wanted result: one input is
// varied inside a bracket until a complete run gives the target value of a
// result quantity. Brent's method on the full calculation, no shortcut formula.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/case_outcome.h"
#include "model/calculation.h"
#include "model/coater_case.h"
#include "model/result_quantities.h"
#include "model/solution_grid.h"

namespace rollcoater {

// Result quantities a target can be set on: the results marked Targetable,
// in the order users choose from.
enum class TTargetQuantity { Hr, Qr, H1, X1, Pmax, F };

// Inputs that can be varied to reach it.
enum class TVariedInput { U2, X2, U1, H0, n };

// Every quantity and every input that can be varied, in the enums' order:
// the lists a user chooses from.
inline constexpr std::array<TTargetQuantity, 6> TargetQuantities = {
    TTargetQuantity::Hr, TTargetQuantity::Qr, TTargetQuantity::H1, TTargetQuantity::X1, TTargetQuantity::Pmax,
    TTargetQuantity::F};
inline constexpr std::array<TVariedInput, 5> VariedInputs = {TVariedInput::U2, TVariedInput::X2, TVariedInput::U1,
                                                             TVariedInput::H0, TVariedInput::n};

// Relative closeness of a result to the target (the default of RTol), and the
// bracket width (relative to the input) below which the bracket is taken to
// have closed on a jump.
inline constexpr double TargetTolerance = 1e-10;
inline constexpr double BracketClosed = 1e-12;

struct TTargetRequest {
  TCoaterCase Fixed;  // every input; the varied one is taken from the bracket
  TTargetQuantity Quantity = TTargetQuantity::Hr;
  double Target = 0;
  TVariedInput Vary = TVariedInput::U2;
  double Lo = 0, Hi = 0;  // the bracket, in either order
  double RTol = TargetTolerance;  // found: |quantity - target| <= RTol |target|
  double XTol = 0;                // found besides: the bracket narrowed to XTol (input units) round a sign change
  TInputRules Rules = TInputRules::Window;  // every run of the solve obeys them
};

enum class TTargetStatus {
  Found,         // a complete run within RTol of the target, or XTol of the sign change
  NoSignChange,  // both ends of the bracket lie on the same side of the target
  RunFailed,     // a run at an end or inside the bracket did not complete
  Jump,          // the bracket closed on a jump of the quantity over the target
};

// One run of the solve: the varied input's value and what came of it.
struct TTargetPoint {
  double Input = 0;
  double Value = 0;     // the quantity, when the run completed
  std::string Failure;  // the program's message when it did not; empty otherwise
  bool Complete() const { return Failure.empty(); }
};

struct TTargetResult {
  TTargetStatus Status = TTargetStatus::NoSignChange;
  TTargetQuantity Quantity = TTargetQuantity::Hr;
  double Target = 0;
  TVariedInput Vary = TVariedInput::U2;
  TTargetPoint Lo, Hi;  // the ends of the bracket, as given
  // Found: the run that gives the target (Input, Value); its case is Case and
  // the caller's grid holds its complete solution.
  // RunFailed: the run that failed. Jump: the side nearer Lo.
  TTargetPoint At;
  TTargetPoint Beyond;  // Jump: the side nearer Hi
  TCoaterCase Case;     // Found: the fixed inputs with the varied input at At.Input
  TCalcOutcome Outcome; // Found: the found run's outcome (its search trials)
  int Runs = 0;         // calculations the solve made, the ends included
  bool Found() const { return Status == TTargetStatus::Found; }
};

// Solves on `g`; after Found, `g` holds the complete solution of the found run,
// otherwise its content is unspecified. Every trial obeys the request's input
// rules (CheckCase); breaking one is a failed run.
TTargetResult SolveForTarget(const TTargetRequest& request, TSolutionGrid& g);

// The quantity of a complete run on `g`.
double TargetQuantityValue(TTargetQuantity q, const TCoaterCase& c, const TSolutionGrid& g);

// What the result means, in one line for people; numbers in their shortest
// exact form with `mark` as decimal separator.
std::string TargetMessage(const TTargetResult& r, char mark = '.');

// The status as a word for programs: "found", "no-sign-change", "run-failed", "jump".
std::string_view TargetStatusName(TTargetStatus s);

// The entry of the quantity in Results.
const TResultInfo& TargetResult(TTargetQuantity q);

// Names as users write them: "Hr", "Qr", "H1", "X1", "Pmax", "F"; "U2", "X2", "U1", "H0", "n".
std::string_view TargetQuantityName(TTargetQuantity q);
std::string_view VariedInputName(TVariedInput v);
// All of them joined by `separator`: "Hr Qr H1 X1 Pmax F", "U2 X2 U1 H0 n".
std::string TargetQuantityNames(std::string_view separator);
std::string VariedInputNames(std::string_view separator);
std::optional<TTargetQuantity> ParseTargetQuantity(std::string_view name);
std::optional<TVariedInput> ParseVariedInput(std::string_view name);

// The varied input's position in Inputs, and its field of a case.
int VariedInputIndex(TVariedInput v);
double& VariedField(TCoaterCase& c, TVariedInput v);

}  // namespace rollcoater

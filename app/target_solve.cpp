/*
 * Searches for the value of one case input at which a full calculation gives a wanted result, and
 * turns names, statuses and outcomes into text. SolveForTarget works on its own copy of the case:
 * each trial writes the varied field, runs CheckAndCalculate on the caller's grid and reads the
 * quantity back through TargetQuantityValue. It tries both bracket ends, then narrows the bracket
 * until one of four statuses applies. The enum values index the two constexpr tables, so tables
 * and enums must keep the same order. TargetMessage works from the finished result alone.
 */
#include "app/target_solve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/case_outcome.h"
#include "model/inputs.h"
#include "model/gap_summary.h"
#include "model/result_quantities.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

using L = long double;

// The entry in Results of each TTargetQuantity.
constexpr std::array<const TResultInfo*, TargetQuantities.size()> QuantityResults = {
    &Result("Hr"), &Result("Qr"), &Result("H1"), &Result("X1"), &Result("Pmax"), &Result("F")};
// Every result a target may aim at is one of them, and only those.
static_assert(static_cast<std::size_t>(std::count_if(Results.begin(), Results.end(), [](const TResultInfo& r) { return r.Targetable; })) ==
              QuantityResults.size());
static_assert(std::all_of(QuantityResults.begin(), QuantityResults.end(), [](const TResultInfo* r) { return r->Targetable; }));
// The position in Inputs of each TVariedInput.
constexpr std::array<int, VariedInputs.size()> VariedIndex = {InputIndex("U2"), InputIndex("X2"), InputIndex("U1"), InputIndex("H0"),
                                            InputIndex("n")};
// An entry of -1 stops the build here, before VariedInputName could cast it to a huge index into
// Inputs.
static_assert(std::find(VariedIndex.begin(), VariedIndex.end(), -1) == VariedIndex.end());

}  // namespace

const TResultInfo& TargetResult(TTargetQuantity q) { return *QuantityResults[static_cast<std::size_t>(q)]; }
std::string_view TargetQuantityName(TTargetQuantity q) { return TargetResult(q).Name; }
int VariedInputIndex(TVariedInput v) { return VariedIndex[static_cast<std::size_t>(v)]; }
std::string_view VariedInputName(TVariedInput v) { return Inputs[static_cast<std::size_t>(VariedInputIndex(v))].Name; }

// The separator goes in only once names holds text, so none leads or trails.
std::string TargetQuantityNames(std::string_view separator) {
  std::string names;
  for (TTargetQuantity q : TargetQuantities) (names += names.empty() ? "" : separator) += TargetQuantityName(q);
  return names;
}

std::string VariedInputNames(std::string_view separator) {
  std::string names;
  for (TVariedInput v : VariedInputs) (names += names.empty() ? "" : separator) += VariedInputName(v);
  return names;
}

// The match is exact, case included; the position found is the enum value because QuantityResults
// follows the enum's order.
std::optional<TTargetQuantity> ParseTargetQuantity(std::string_view name) {
  for (std::size_t i = 0; i < QuantityResults.size(); ++i)
    if (QuantityResults[i]->Name == name) return static_cast<TTargetQuantity>(i);
  return std::nullopt;
}

// Searches only the inputs in VariedIndex, so an input that exists but cannot be varied, such as
// Mu, gives nullopt too.
std::optional<TVariedInput> ParseVariedInput(std::string_view name) {
  for (std::size_t i = 0; i < VariedIndex.size(); ++i)
    if (Inputs[static_cast<std::size_t>(VariedIndex[i])].Name == name) return static_cast<TVariedInput>(i);
  return std::nullopt;
}

double& VariedField(TCoaterCase& c, TVariedInput v) { return InputValue(c, VariedInputIndex(v)); }

double TargetQuantityValue(TTargetQuantity q, const TCoaterCase& c, const TSolutionGrid& g) {
  const TResultInfo& r = TargetResult(q);
  // Fields not filled below keep their defaults, so a new target whose Value reads another field
  // needs it copied here as well.
  TCaseResults results;
  results.N = g.N;
  results.X1 = g.X1;
  results.H1 = g.H1;
  results.Qr = g.Qr;
  results.Hr = g.Hr;
  if (r.FromSummary) results.Summary = SummarizeGap(c, g);
  return r.Value(results);
}

TTargetResult SolveForTarget(const TTargetRequest& rq, TSolutionGrid& g) {
  TTargetResult r;
  r.Quantity = rq.Quantity;
  r.Target = rq.Target;
  r.Vary = rq.Vary;

  TCoaterCase c = rq.Fixed;
  // Refers into c: each value run writes here is in the case that gets calculated and that finish
  // copies to r.Case.
  double& field = VariedField(c, rq.Vary);
  std::optional<double> onGrid;  // the input whose complete run the grid holds
  TCaseOutcome outcome;

  auto run = [&](double x) {
    TTargetPoint p;
    p.Input = x;
    field = x;
    ++r.Runs;
    // Cleared before the calculation, so that after a failed run the grid does not count as
    // holding a solution.
    onGrid.reset();
    outcome = CheckAndCalculate(c, g, rq.Rules);
    if (!outcome.Ok()) {
      p.Failure = outcome.Message;
      return p;
    }
    onGrid = x;
    p.Value = TargetQuantityValue(rq.Quantity, c, g);
    return p;
  };
  const L target = rq.Target;
  // The tolerance scales with the target, so a target of 0 is met only by a value of exactly 0.
  auto closeEnough = [&](const TTargetPoint& p) { return std::fabs(p.Value - target) <= L(rq.RTol) * std::fabs(target); };
  auto finish = [&](TTargetStatus s, const TTargetPoint& at) {
    r.Status = s;
    r.At = at;
    if (s == TTargetStatus::Found) {
      // The accepted point need not be the last one run: Lo, for example, is accepted after Hi has
      // used the grid. Running it again brings c, outcome and the grid back in line, and adds one
      // to Runs.
      if (onGrid != at.Input) run(at.Input);  // the grid must hold the found run
      r.Case = c;
      r.Outcome = outcome.Calc;
    }
    return r;
  };

  // Both ends first, so that every report can say what was found there.
  r.Lo = run(rq.Lo);
  r.Hi = run(rq.Hi);
  if (!r.Lo.Complete()) return finish(TTargetStatus::RunFailed, r.Lo);
  if (!r.Hi.Complete()) return finish(TTargetStatus::RunFailed, r.Hi);
  if (closeEnough(r.Lo)) return finish(TTargetStatus::Found, r.Lo);
  if (closeEnough(r.Hi)) return finish(TTargetStatus::Found, r.Hi);
  auto f = [&](const TTargetPoint& p) { return L(p.Value) - target; };
  if ((f(r.Lo) > 0) == (f(r.Hi) > 0)) return finish(TTargetStatus::NoSignChange, r.Lo);

  // Brent's method: b is the best point so far, c the point across the target
  // from it, a the previous b; d the step taken, e the one before.
  TTargetPoint a = r.Lo, b = r.Hi, cc = r.Lo;
  L fa = f(a), fb = f(b), fc = fa;
  L d = L(b.Input) - a.Input, e = d;
  for (;;) {
    // The new b fell on the same side as cc, so the target lies between b and the previous b. That
    // point becomes the far end, and the step history restarts at the bracket's width.
    if ((fb > 0) == (fc > 0)) {
      cc = a;
      fc = fa;
      d = e = L(b.Input) - a.Input;
    }
    // Keeps the smaller residual at b. After the swap a equals cc, which leads the interpolation
    // below to the secant.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b, b = cc, cc = a;
      fa = fb, fb = fc, fc = fa;
    }
    const L xm = (L(cc.Input) - b.Input) / 2;
    const L scale = std::max(std::fabs(L(b.Input)), std::fabs(L(cc.Input)));
    if (2 * std::fabs(xm) <= L(rq.XTol)) return finish(TTargetStatus::Found, b);  // b: the end nearer the target
    // The width is compared with the larger end: for ends near 10, a bracket of 1e-11 or less
    // counts as closed.
    if (2 * std::fabs(xm) <= L(BracketClosed) * scale || std::nextafter(b.Input, cc.Input) == cc.Input) {
      // No input between b and cc is left to try: the quantity jumps over the target here.
      r.Beyond = b.Input < cc.Input ? cc : b;
      return finish(TTargetStatus::Jump, b.Input < cc.Input ? b : cc);
    }
    // The width test above has failed, so |xm| exceeds 2 tol and a step of tol towards cc stays
    // short of the midpoint.
    const L tol = L(BracketClosed) / 4 * scale;  // the smallest step worth a run
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      L p, q;
      const L s = fb / fa;
      if (a.Input == cc.Input) {  // secant through a and b
        // Example: a = cc = 0 with residual -3 and b = 4 with residual 1 give xm = -2, s = -1/3
        // and p = q = 4/3. The sign then moves to q, and p / q = -1 steps from 4 to 3, where the
        // line crosses zero.
        p = 2 * xm * s;
        q = 1 - s;
      } else {  // inverse quadratic through a, b and c
        const L qa = fa / fc, rb = fb / fc;
        p = s * (2 * xm * qa * (qa - rb) - (L(b.Input) - a.Input) * (rb - 1));
        q = (qa - 1) * (rb - 1) * (s - 1);
      }
      // Makes p non-negative while p / q keeps the step's direction; the test below relies on
      // this.
      if (p > 0) q = -q;
      else p = -p;
      // Interpolate only when the step stays well inside the bracket and shrinks fast enough.
      if (2 * p < std::min(3 * xm * q - std::fabs(tol * q), std::fabs(e * q))) {
        // Keeps the older step: an interpolated step must be under half the step before last, or
        // the bracket is halved instead.
        e = d;
        d = p / q;
      } else {
        d = e = xm;
      }
    } else {
      d = e = xm;  // bisection
    }
    // Saved before run replaces b, since the next pass may need this point as the far end.
    a = b;
    fa = fb;
    // A step shorter than tol is stretched to tol towards cc, so that b moves on instead of
    // repeating nearly the same input.
    b = run(static_cast<double>(L(b.Input) + (std::fabs(d) > tol ? d : std::copysign(tol, xm))));
    // A failed run has no value and so no side of the target; the bracket cannot be narrowed with
    // it.
    if (!b.Complete()) return finish(TTargetStatus::RunFailed, b);
    if (closeEnough(b)) return finish(TTargetStatus::Found, b);
    fb = f(b);
  }
}

std::string_view TargetStatusName(TTargetStatus s) {
  switch (s) {
    case TTargetStatus::Found: return "found";
    case TTargetStatus::NoSignChange: return "no-sign-change";
    case TTargetStatus::RunFailed: return "run-failed";
    case TTargetStatus::Jump: return "jump";
  }
  return "found";
}

std::string TargetMessage(const TTargetResult& r, char mark) {
  const std::string qty(TargetQuantityName(r.Quantity));
  const std::string var(VariedInputName(r.Vary));
  auto num = [mark](double v) { return ShortestText(v, mark); };
  auto at = [&](const TTargetPoint& p) { return var + " = " + num(p.Input); };
  auto point = [&](const TTargetPoint& p) {
    return p.Complete() ? qty + " = " + num(p.Value) + " at " + at(p) : "the run at " + at(p) + " failed (" + p.Failure + ")";
  };
  const std::string wanted = qty + " = " + num(r.Target);
  const std::string bracket = "[" + num(r.Lo.Input) + ", " + num(r.Hi.Input) + "]";
  const std::string ends = point(r.Lo) + "; " + point(r.Hi);
  switch (r.Status) {
    case TTargetStatus::Found:
      return at(r.At) + " gives " + qty + " = " + num(r.At.Value) + " (target " + num(r.Target) + ", " +
             FormatInteger(r.Runs) + " runs)";
    case TTargetStatus::NoSignChange:
      return "No " + var + " in " + bracket + " gives " + wanted + ": " + ends + ", both on the same side";
    case TTargetStatus::RunFailed:
      // At is a copy of Lo or Hi when an end failed, so exact comparison tells the cases apart;
      // ends then already holds the failure text.
      if (r.At.Input == r.Lo.Input || r.At.Input == r.Hi.Input)
        return "No " + var + " in " + bracket + " can be tested for " + wanted + ": " + ends;
      return "No result for " + wanted + ": " + point(r.At) + " inside the bracket; " + ends;
    case TTargetStatus::Jump:
      return "No " + var + " gives " + wanted + ": " + qty + " jumps over it between " + at(r.At) + " (" + qty +
             " = " + num(r.At.Value) + ") and " + at(r.Beyond) + " (" + qty + " = " + num(r.Beyond.Value) +
             "); " + ends;
  }
  // Reached only by a status outside the four of the enum.
  return {};
}

}  // namespace rollcoater

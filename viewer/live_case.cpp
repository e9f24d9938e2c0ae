/*
 * Solves one case in memory and presents it in the same structures as a results file that was
 * read. ComputeLiveCase checks and solves into the caller's grid, summarizes it and copies the
 * rows out; LiveCaseResults and LiveKeyFigures then work from that copy, not from the grid. The
 * slider functions convert between input values and positions, and LiveTargetBracket gives the
 * interval for a varied input.
 */
#include "viewer/live_case.h"

#include <algorithm>
#include <cmath>

#include "app/case_outcome.h"
#include "model/calculation.h"
#include "report/number_text.h"
#include "report/results_file.h"

namespace rollcoater {
namespace {

using L = long double;

}  // namespace

// On a logarithmic range from 1 to 100 the value 10 lies halfway, at t = 0.5. Values outside the
// range go to the nearer end, and a value without a logarithm goes to position 0.
int SliderPosition(double v, const TSliderRange& r) {
  if (!std::isfinite(v)) return 0;
  L t = r.Log ? (v > 0 ? std::log(L(v) / r.Lo) / std::log(L(r.Hi) / r.Lo) : L(0)) : (L(v) - r.Lo) / (L(r.Hi) - r.Lo);
  t = std::clamp(t, L(0), L(1));
  return static_cast<int>(std::lround(t * SliderSteps));
}

// The ends return Lo and Hi untouched, since rounding to four digits could push them outside the
// range.
double SliderValue(int position, const TSliderRange& r) {
  const L t = L(std::clamp(position, 0, SliderSteps)) / SliderSteps;
  if (position <= 0) return r.Lo;
  if (position >= SliderSteps) return r.Hi;
  const L v = r.Log ? r.Lo * std::pow(L(r.Hi) / r.Lo, t) : r.Lo + t * (L(r.Hi) - r.Lo);
  // Zero has no logarithm to take the digits from.
  if (v == 0) return 0;
  // Four significant digits: the slider's steps are coarser than that anyway.
  const L unit = std::pow(10.0L, std::floor(std::log10(std::fabs(v))) - 3);
  // For v = 12.3456 the unit is 0.01; 1234.56 rounds to 1235, giving 12.35.
  return static_cast<double>(std::nearbyint(v / unit) * unit);
}

// The speed brackets keep |U2| below U1: U1 = 100 gives U2 from -99.9 to -0.1, and U2 = -300 gives
// U1 from 300.3 to 600.
std::pair<double, double> LiveTargetBracket(TVariedInput v, const TCoaterCase& c) {
  switch (v) {
    case TVariedInput::U2: return {-0.999 * c.U1, -0.001 * c.U1};
    case TVariedInput::U1: return {1.001 * std::fabs(c.U2), std::max(500.0, 2 * std::fabs(c.U2))};
    case TVariedInput::X2: {
      const TSliderRange r = InputSliderRange(InputIndex("X2"), c);
      return {0.99 * r.Lo, r.Hi};
    }
    case TVariedInput::n: {
      const TSliderRange r = InputSliderRange(InputIndex("n"), c);
      return {r.Lo, r.Hi};
    }
    case TVariedInput::H0: break;
  }
  const TSliderRange r = InputSliderRange(InputIndex("H0"), c);
  return {r.Lo, r.Hi};
}

TLiveResult ComputeLiveCase(const TCoaterCase& c, TSolutionGrid& g) {
  TLiveResult r;
  r.Case = c;
  const TCaseOutcome o = CheckAndCalculate(c, g, TInputRules::Physical);
  // Taken before the outcome is tested, so a failed case reports its trials too.
  r.Trials = o.Calc.Trials;
  if (!o.Ok()) {
    r.Failure = o.Message;
    r.Broken = o.Inputs;
    return r;
  }
  r.Summary = SummarizeGap(c, g);
  // A design quantity beyond the range of a double is an overflow, not a result.
  if (std::string overflow = SummaryOverflow(r.Summary); !overflow.empty()) {
    r.Failure = std::move(overflow);
    // Cleared so that no overflowed quantity stays beside the failure text.
    r.Summary = {};
    return r;
  }
  // A copy of the rows, so the grid can be reused for another case while this data is still held.
  r.Data = std::make_shared<const TResultsData>(LiveResultsData(c, g));
  return r;
}

TResultsData LiveResultsData(const TCoaterCase& c, const TSolutionGrid& g) {
  TResultsData d;
  d.Inputs = c;
  // g.N is the index of the last row, hence one row more; a negative N gives an empty table.
  const std::size_t n = g.N < 0 ? 0 : static_cast<std::size_t>(g.N) + 1;
  d.X.assign(g.X, g.X + n);
  d.P.assign(g.P, g.P + n);
  d.DP.assign(g.DP, g.DP + n);
  d.H.assign(g.H, g.H + n);
  d.U.reserve(n * TableVelocityColumns);
  // Profile points lie H/20 apart and table columns H/10, so every second point is taken: point 2
  // fills column 1, at y = 0.1H.
  for (std::size_t k = 0; k < n; ++k)
    for (int j = 0; j < ProfilePoints; j += 2) d.U.push_back(g.U[k][j]);
  if (n > 0) {
    // The inlet profile keeps all the points of row 0; with H = 0.5, point 3 lies at y = 0.075.
    for (int j = 0; j < ProfilePoints; ++j) {
      d.InletJ.push_back(j);
      d.InletY.push_back(static_cast<double>((L(g.H[0]) / 20) * j));
      d.InletU.push_back(g.U[0][j]);
    }
  }
  d.Qr = g.Qr;
  d.Hr = g.Hr;
  return d;
}

// Needs Data with at least one row, as X1 and H1 come from the last one. N counts intervals: 101
// rows give 100.
TCaseResults LiveCaseResults(const TLiveResult& r) {
  const TResultsData& d = *r.Data;
  TCaseResults results;
  results.Trials = r.Trials;
  results.N = static_cast<int>(d.Rows()) - 1;
  results.X1 = d.X.back();
  results.H1 = d.H.back();
  results.Qr = d.Qr;
  results.Hr = d.Hr;
  results.Summary = r.Summary;
  return results;
}

std::vector<TKeyFigure> LiveKeyFigures(const TLiveResult& r) {
  std::vector<TKeyFigure> k;
  for (int i = 0; i < InputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    // An optional input (n) only when it is not at its default.
    if (in.Optional && InputValue(r.Case, i) == in.Default) continue;
    k.push_back({std::string(in.Name), std::string(InputUnit(r.Case, i)), ShortestText(InputValue(r.Case, i)),
                 InputValue(r.Case, i)});
  }
  // A failed case still lists its inputs.
  if (!r.Complete() || !r.Data) return k;
  const TCaseResults results = LiveCaseResults(r);
  // Names, units and values from the table of results, at full precision.
  static constexpr const TResultInfo* Shown[] = {
      &Result("Pmax"), &Result("xPmax"), &Result("Pmin"), &Result("xPmin"), &Result("F"),  &Result("Q"),      &Result("Tau1max"),
      &Result("Tau2max"), &Result("X1"), &Result("H1"),   &Result("Qr"),    &Result("Hr"), &Result("trials"), &Result("N")};
  for (const TResultInfo* shown : Shown) {
    const TResultInfo& q = *shown;
    const double v = q.Value(results);
    k.push_back({std::string(q.Name), std::string(q.Unit),
                 q.Count ? FormatInteger(static_cast<std::int32_t>(v)) : ShortestText(v), v});
  }
  return k;
}

// Solves the case anew on a grid of its own. An empty text means failure, with the reason in
// `failure` unless that is null; on success `failure` is left as it was.
std::string LiveResultsFileBytes(const TCoaterCase& c, char mark, std::string* failure) {
  const auto g = NewSolutionGrid();
  const TLiveResult r = ComputeLiveCase(c, *g);
  if (!r.Complete()) {
    if (failure) *failure = r.Failure;
    return {};
  }
  return ResultsFileText(c, *g, mark);
}

}  // namespace rollcoater

#pragma once
// A case the viewer computes itself: the ranges of its sliders, one
// calculation with the window's input rules, what the page shows of it at
// full precision, and its results file. No toolkit involved.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/target_solve.h"
#include "model/coater_case.h"
#include "model/gap_summary.h"
#include "model/inputs.h"
#include "model/result_quantities.h"
#include "model/solution_grid.h"
#include "report/number_text.h"
#include "report/results_reader.h"
#include "viewer/key_figures.h"

namespace rollcoater {

// Input `input` of the table of inputs (model/inputs.h), the panel's fields in its order.
inline double& LiveInput(TCoaterCase& c, int input) { return InputValue(c, input); }
inline double LiveInput(const TCoaterCase& c, int input) { return InputValue(c, input); }

// The shortest text that reads back to `v`, with "." as decimal mark: what a
// field shows of a value the viewer sets.
inline std::string LiveNumberText(double v) { return ShortestText(v, '.'); }

inline constexpr int SliderSteps = 1000;

// The input's slider from the table of inputs; X2's follows the radii.
inline TSliderRange LiveSliderRange(int input, const TCoaterCase& c) { return InputSliderRange(input, c); }
// The position (0..SliderSteps) nearest to `v`, clamped to the range.
int SliderPosition(double v, const TSliderRange& r);
// The value at a position, rounded to four significant digits so that a
// dragged value reads well in its field.
double SliderValue(int position, const TSliderRange& r);

// The bracket a target solve of `v` starts from when the user gives none:
// the input's slider range, kept inside the input rules (U1 > |U2| > 0,
// X2 < 0) and off the radius of the smaller roll.
std::pair<double, double> LiveTargetBracket(TVariedInput v, const TCoaterCase& c);

// What one calculation of a live case gave.
struct TLiveResult {
  TCoaterCase Case;
  std::string Failure;  // the program's message when the case did not complete
  std::vector<std::string_view> Broken;  // the inputs of a broken input rule
  std::shared_ptr<const TResultsData> Data;  // complete: the solution at full precision
  TGapSummary Summary;
  int Trials = 0;
  bool Complete() const { return Failure.empty(); }
};

// Applies the window's and the physical input rules, then calculates on `g`.
TLiveResult ComputeLiveCase(const TCoaterCase& c, TSolutionGrid& g);

// The solution as the page reads a results file, but with every number as
// the calculation stored it.
TResultsData LiveResultsData(const TCoaterCase& c, const TSolutionGrid& g);

// The results of a complete case, as the table of results reads them.
TCaseResults LiveCaseResults(const TLiveResult& r);

// The key figures of a complete live case: the inputs, then the design
// quantities Pmax, xPmax, Pmin, xPmin, F, Q, Tau1max, Tau2max, X1, H1, Qr, Hr,
// trials and N, each number in its shortest exact form.
std::vector<TKeyFigure> LiveKeyFigures(const TLiveResult& r);

// The bytes of the results file of `c`: the same bytes the command-line tool
// writes. Empty when the case breaks a rule or does not complete; `failure`
// then gets the message.
std::string LiveResultsFileBytes(const TCoaterCase& c, char mark, std::string* failure = nullptr);

}  // namespace rollcoater
